#pragma once

#include <memory>
#include <string>

#include "runtime/events/TextEvent.h"

namespace runtime::events {

// A failure reported as an event: its text and a numeric error id.
class ErrorEvent : public TextEvent {
 public:
  static constexpr const char* ERROR = "error";

  explicit ErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                      std::string text = {}, int errorID = 0);

  std::shared_ptr<Event> clone() const override;

  int errorID;
};

}  // namespace runtime::events
