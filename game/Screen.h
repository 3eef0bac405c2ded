#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

#include "runtime/events/Event.h"
#include "runtime/events/Listener.h"

namespace game {

class GameRoot;

// One screen of the root's timeline: its frame's entry script and the controls it enables once
// the curtain is up. The screen's clips are made afresh at each entry, so every entry finds
// them anew.
class Screen {
 public:
  explicit Screen(GameRoot& root);
  virtual ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The frame's entry script.
  virtual void enter() = 0;
  // The screen's share of GameRoot::enableScreen.
  virtual void enable() = 0;

 protected:
  // A listener calling `method` of this screen while the root lives.
  template <class S>
  runtime::events::ListenerRef listener(void (S::*method)(runtime::events::Event&)) {
    S* screen = static_cast<S*>(this);
    return listener([screen, method](runtime::events::Event& event) { (screen->*method)(event); });
  }
  // A listener calling `handler` while the root lives.
  runtime::events::ListenerRef listener(std::function<void(runtime::events::Event&)> handler) {
    return std::make_shared<runtime::events::Listener>(std::move(handler), owner());
  }

  // The control at that path under the root takes presses (with the hand cursor) / stops.
  void listen(std::initializer_list<std::string_view> control,
              const runtime::events::ListenerRef& listener);
  void unlisten(std::initializer_list<std::string_view> control,
                const runtime::events::ListenerRef& listener);

  GameRoot& root_;

 private:
  std::weak_ptr<const void> owner();
};

}  // namespace game
