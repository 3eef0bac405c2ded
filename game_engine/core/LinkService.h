#pragma once

#include <memory>
#include <string_view>

namespace game_engine::core {

// Where the engine's logo, more-games, Facebook and studio-site buttons send the player: the
// game's link service, which the game puts in the slot once its portal links are built. The
// engine holds no link service of its own; with the slot empty, open() and outgoing() warn and
// answer false, and the buttons log the click instead.
class LinkService {
 public:
  static constexpr const char* CLASS_NAME = "LinkService";

  virtual ~LinkService() = default;

  // The portal's outgoing link for a game zone; false when no page was opened.
  virtual bool outgoing(std::string_view zone) = 0;
  // An address such as the game's Facebook page; false when no page was opened.
  virtual bool gotoURL(std::string_view url) = 0;

  static void setService(std::shared_ptr<LinkService> service);
  static const std::shared_ptr<LinkService>& service();

  // Through the slot's service.
  static bool openOutgoing(std::string_view zone);
  static bool open(std::string_view url);
};

}  // namespace game_engine::core
