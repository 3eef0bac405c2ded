#pragma once

#include <memory>
#include <string>

#include "runtime/events/ErrorEvent.h"

namespace runtime::events {

// A file or network operation that failed.
class IOErrorEvent : public ErrorEvent {
 public:
  static constexpr const char* IO_ERROR = "ioError";

  explicit IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                        std::string text = {}, int errorID = 0);

  std::shared_ptr<Event> clone() const override;
};

}  // namespace runtime::events
