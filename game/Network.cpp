/*
 * Turns a zone, a path and the game info into a portal address, yet every link ends in gotoURL,
 * which reports the address and shows an ad. The outgoing overloads meet in the one with a path,
 * and the domain helpers share split.
 */
#include "game/Network.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "game/KitBridge.h"
#include "game/Settings.h"
#include "game_engine/core/EngineGameInfo.h"
#include "game_engine/core/Globals.h"
#include "game_engine/core/Messenger.h"
#include "game_engine/error/Warning.h"

namespace game {

namespace {

// Keeps empty parts, so "a//b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts are views into the text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  // Goes through unsigned char because std::tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

const std::shared_ptr<Network>& Network::singleton() {
  static const std::shared_ptr<Network> instance = create<Network>();
  return instance;
}

Network::Network() : BaseSingleton(typeid(Network)) {}

// An address with a scheme splits into the scheme, an empty part and the host, hence index 2. Too
// few parts give none instead of reading past the end.
std::optional<std::string> Network::getDomain(std::string_view address) {
  if (address.empty()) return std::nullopt;
  const auto parts = split(address, '/');
  const std::size_t part = address.find("http") != std::string_view::npos ? 2 : 0;
  if (part >= parts.size()) return std::nullopt;
  return std::string(parts[part]);
}

// Labels a, b and c give "b.c", while a domain of a single label is returned whole.
std::optional<std::string> Network::getShortDomain(std::string_view address) {
  const auto domain = getDomain(address);
  if (!domain || domain->empty()) return std::nullopt;
  const auto labels = split(*domain, '.');
  if (labels.size() < 2) return *domain;
  return std::string(labels[labels.size() - 2]) + "." + std::string(labels.back());
}

bool Network::isLocalURL(std::string_view address) {
  return address.find("file:///") != std::string_view::npos;
}

bool Network::gotoURL(std::string_view address, std::string_view window) {
  game_engine::core::Messenger("Network").show("gotoURL", address, window,
                                               "shows a full-screen ad instead");
  KitBridge::showAD();
  return false;
}

bool Network::gotoURL(std::string_view address) { return gotoURL(address, "_blank"); }

bool Network::outgoing(std::string_view zone) { return outgoing(zone, std::nullopt); }

bool Network::outgoing(std::string_view zone, std::optional<std::string_view> path, bool addQuery) {
  // The info is kept once found; while it is missing, each call asks the registry again.
  if (!gameInfo_) gameInfo_ = game_engine::core::Globals::getInfo();
  if (!gameInfo_) {
    game_engine::error::Warning::show("Network",
                                      "Outgoing link attempted while GameInfo is not set");
    return false;
  }
  std::string address = gameInfo_->game_portal_url + std::string(path.value_or(""));
  if (addQuery) {
    address += Settings::trackingQuery(
        gameInfo_->game_name, getDomain(gameInfo_->host_url).value_or(""), gameInfo_->game_content);
  }
  address += std::string(ZONE_DELIM) + lowerCase(zone);
  return gotoURL(address, "_blank");
}

}  // namespace game
