#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

// The game's constants, and the portal's addresses that every link starts from.
class Settings {
 public:
  Settings() = delete;

  // The campaign of every tracking query.
  static constexpr std::string_view GAME_NAME = "plumerina";
  static constexpr bool TRANSITION_ENABLE = false;
  static constexpr bool TWEEN_THUMBS = true;

  static constexpr std::string_view DEFAULT_PORTAL = "https://www.plumerina-games.com";
  static constexpr std::string_view DEFAULT_FACEBOOK_PAGE =
      "https://www.facebook.com/plumerinagames";
  // The pages of the two games the transition's thumbnails show.
  static constexpr std::array<std::string_view, 2> DEFAULT_THUMB_PAGES = {"cupcake-cafe",
                                                                          "star-fairy"};

  // The source of the portal addresses below; nothing sets it.
  static std::string SETTINGS_HOST;
  // The portal's scheme and host, without a closing "/".
  static std::string portal;
  static std::string facebookPage;
  static std::array<std::string, 2> thumbPages;

  // The portal addresses of the logo, the more-games button and the two thumbnails, with
  // SETTINGS_HOST as the source.
  static std::string LOGO_URL();
  static std::string PLAY_OTHER_GAMES_URL();
  static std::string THUMB_1();
  static std::string THUMB_2();

  // "?utm_campaign=...&utm_source=...&utm_medium=game_referral&utm_content=...", the values
  // percent-encoded.
  static std::string trackingQuery(std::string_view campaign, std::string_view source,
                                   std::string_view content);
  // The path of a thumbnail's game on the portal: "/play/PAGE.html".
  static std::string thumbPath(std::size_t thumb);

  // Every setting back to its default.
  static void reset();
};

}  // namespace game
