#pragma once

#include <cstdint>
#include <memory>

#include "runtime/events/Event.h"

namespace runtime::events {

// A key event with the runtime's key code (letters 65-90, Enter 13, Space 32,
// arrows 37-40, the back key 16777238) and the character code of the key, if any.
class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = true);

  std::shared_ptr<Event> clone() const override;

  std::uint32_t keyCode = 0;
  std::uint32_t charCode = 0;
  bool shiftKey = false;
  bool ctrlKey = false;
  bool altKey = false;
};

}  // namespace runtime::events
