/*
 * Turns clicks on named children of a clip into portal addresses and hands them to Network. Links
 * are set up through frame scripts: when the frame runs, the child is looked up, a listener owned
 * by this clip is made once, and that listener is attached to the child. The click callback then
 * composes its address, with the loading host as the tracking source, and the last address handed
 * over stays readable.
 */
#include "game/PortalLink.h"

#include "game/GameRoot.h"
#include "game/KitBridge.h"
#include "game/Network.h"
#include "game/Settings.h"
#include "game_engine/core/Messenger.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/module/Module.h"

namespace game {

using runtime::display::DisplayObject;

std::string PortalLink::host() const {
  const auto module = std::dynamic_pointer_cast<runtime::module::Module>(symbolSource());
  return hostOf(module ? module->name() : std::string());
}

std::string PortalLink::hostOf(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) {
    game_engine::core::Messenger("PortalLink")
        .show("host: the content's address", "\"" + std::string(url) + "\"", "has no \"://\"");
    return {};
  }
  const auto start = scheme + 3;
  const auto end = url.find('/', start);
  // Without a slash after the host, npos goes in as the count and substr takes the rest of the
  // text.
  return std::string(url.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string PortalLink::portalAddress(std::string_view path, std::string_view content) const {
  return Settings::portal + std::string(path) +
         Settings::trackingQuery(Settings::GAME_NAME, host(), content);
}

void PortalLink::follow(std::optional<std::string> address) {
  // Stored before the hand-over. A missing address stays empty here but reaches Network as an
  // empty string.
  address_ = std::move(address);
  Network::singleton()->gotoURL(address_.value_or(""), "_blank");
}

void PortalLink::clickSound() {
  if (GameRoot* root = GameRoot::of(*this)) root->clpSound("clk");
}

void PortalLink::arm(const std::shared_ptr<DisplayObject>& object,
                     const runtime::events::ListenerRef& listener) {
  if (!object) return;
  if (auto sprite = std::dynamic_pointer_cast<runtime::display::Sprite>(object)) {
    sprite->setButtonMode(true);
  }
  object->addEventListener(runtime::events::MouseEvent::CLICK, listener);
}

void PortalLink::linkAt(int frame, std::string child, std::function<void()> onClick) {
  // One listener for every run of the script (scripts run as copies), so the link is armed once.
  auto listener = std::make_shared<runtime::events::ListenerRef>();
  addFrameScript(frame, [this, child = std::move(child), onClick = std::move(onClick), listener] {
    // Made on the first run and not in linkAt, because subclasses call linkAt from their
    // constructors, when weak_from_this is still empty.
    if (!*listener) *listener = ownedListener(onClick);
    arm(child.empty() ? sharedFromThis() : getChildByName(child), *listener);
  });
}

runtime::events::ListenerRef PortalLink::ownedListener(std::function<void()> onEvent) {
  return std::make_shared<runtime::events::Listener>(
      [onEvent = std::move(onEvent)](runtime::events::Event&) { onEvent(); }, weak_from_this());
}

void PortalLink::manageAsPromotion() { KitBridge::manage(sharedFromThis(), "promotion"); }

}  // namespace game
