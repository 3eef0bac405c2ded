#pragma once

#include <memory>
#include <string>

#include "runtime/events/ErrorEvent.h"

namespace runtime::events {

// An error that no code handled (a throwing listener, frame script or callback);
// error is the error's text. Cancelable: preventDefault() marks it handled.
class UncaughtErrorEvent : public ErrorEvent {
 public:
  static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";

  explicit UncaughtErrorEvent(std::string type = UNCAUGHT_ERROR, bool bubbles = true,
                              bool cancelable = true, std::string error = {});

  std::shared_ptr<Event> clone() const override;

  std::string error;
};

}  // namespace runtime::events
