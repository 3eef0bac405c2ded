#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/display/MovieClip.h"
#include "runtime/events/Listener.h"

namespace game {

// A clip of the portal's links. Each builds the portal address it stands for, with the tracking
// query, and hands it to Network, which shows a full-screen ad in its place. Links that click
// play "clk" through the root (silent while muted).
class PortalLink : public runtime::display::MovieClip {
 public:
  // The host of the address the content was loaded from: the text between its first "://"
  // and the next "/"; empty, after a trace line, when the address has no "://".
  std::string host() const;
  static std::string hostOf(std::string_view url);
  // The address the last click handed over; none before the first.
  const std::optional<std::string>& address() const { return address_; }

 protected:
  PortalLink() = default;

  // The portal's address, the path, then the tracking query with the content value.
  std::string portalAddress(std::string_view path, std::string_view content) const;
  // Hands the address over: a full-screen ad instead of the page.
  void follow(std::optional<std::string> address);
  // The click sound through the root.
  void clickSound();
  // The display object takes clicks, with the hand cursor.
  static void arm(const std::shared_ptr<runtime::display::DisplayObject>& object,
                  const runtime::events::ListenerRef& listener);
  // From its frame on, the child of that name (this clip itself for an empty name) takes clicks,
  // which run `onClick` while this clip lives.
  void linkAt(int frame, std::string child, std::function<void()> onClick);
  // A listener running `onEvent` while this clip lives; made once the clip is owned (from its
  // frame scripts on).
  runtime::events::ListenerRef ownedListener(std::function<void()> onEvent);
  // Registers this clip with the kit as a promotion object: hidden until the cross-promotion
  // list has loaded, and a click on it opens the promotion window.
  void manageAsPromotion();

 private:
  std::optional<std::string> address_;
};

}  // namespace game
