/*
 * Keeps the portal's changeable addresses in static strings and joins them with a tracking query.
 * The address functions read those strings at each call, so a change shows in the next address
 * built, until reset restores the defaults.
 */
#include "game/Settings.h"

#include "runtime/net/UrlEncoding.h"

namespace game {

using runtime::net::UrlEncoding;

std::string Settings::SETTINGS_HOST;
std::string Settings::portal(DEFAULT_PORTAL);
std::string Settings::facebookPage(DEFAULT_FACEBOOK_PAGE);
std::array<std::string, 2> Settings::thumbPages = {std::string(DEFAULT_THUMB_PAGES[0]),
                                                   std::string(DEFAULT_THUMB_PAGES[1])};

std::string Settings::trackingQuery(std::string_view campaign, std::string_view source,
                                    std::string_view content) {
  // Encoding keeps a "&" or "=" inside a value from splitting the query; "simple|thumb1" goes out
  // as "simple%7Cthumb1".
  return "?utm_campaign=" + UrlEncoding::encodeComponent(campaign) +
         "&utm_source=" + UrlEncoding::encodeComponent(source) +
         "&utm_medium=game_referral&utm_content=" + UrlEncoding::encodeComponent(content);
}

std::string Settings::thumbPath(std::size_t thumb) {
  // Index 0 gives "/play/cupcake-cafe.html" by default; at() throws std::out_of_range for an index
  // of 2 or more.
  return "/play/" + thumbPages.at(thumb) + ".html";
}

std::string Settings::LOGO_URL() {
  // The slash is added here because the portal string ends without one, whereas thumbPath brings
  // its own.
  return portal + "/" + trackingQuery(GAME_NAME, SETTINGS_HOST, "logo");
}

std::string Settings::PLAY_OTHER_GAMES_URL() {
  return portal + "/" + trackingQuery(GAME_NAME, SETTINGS_HOST, "more_games_button");
}

std::string Settings::THUMB_1() {
  return portal + thumbPath(0) + trackingQuery(GAME_NAME, SETTINGS_HOST, "thumb1");
}

std::string Settings::THUMB_2() {
  return portal + thumbPath(1) + trackingQuery(GAME_NAME, SETTINGS_HOST, "thumb2");
}

void Settings::reset() {
  SETTINGS_HOST.clear();
  portal = DEFAULT_PORTAL;
  facebookPage = DEFAULT_FACEBOOK_PAGE;
  thumbPages = {std::string(DEFAULT_THUMB_PAGES[0]), std::string(DEFAULT_THUMB_PAGES[1])};
}

}  // namespace game
