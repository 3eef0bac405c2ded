/*
 * Declares an event with a public, writable text: listeners get the same event by reference, so a
 * change made by one is seen by the next.
 */
#pragma once

#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace runtime::events {

// An event that carries a text.
class TextEvent : public Event {
 public:
  static constexpr const char* LINK = "link";
  static constexpr const char* TEXT_INPUT = "textInput";

  explicit TextEvent(std::string type, bool bubbles = false, bool cancelable = false,
                     std::string text = {});

  std::shared_ptr<Event> clone() const override;

  std::string text;
};

}  // namespace runtime::events
