#pragma once

#include <memory>
#include <string>

#include "runtime/events/ErrorEvent.h"

namespace runtime::events {

// An operation refused for security reasons (an address not allowed, a refused peer).
class SecurityErrorEvent : public ErrorEvent {
 public:
  static constexpr const char* SECURITY_ERROR = "securityError";

  explicit SecurityErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                              std::string text = {}, int errorID = 0);

  std::shared_ptr<Event> clone() const override;
};

}  // namespace runtime::events
