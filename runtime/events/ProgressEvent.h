#pragma once

#include <cstdint>
#include <memory>

#include "runtime/events/Event.h"

namespace runtime::events {

// Progress of a load, or data that arrived on a socket. bytesTotal is 0 when
// the total is not known.
class ProgressEvent : public Event {
 public:
  static constexpr const char* PROGRESS = "progress";
  static constexpr const char* SOCKET_DATA = "socketData";

  explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false,
                         std::uint64_t bytesLoaded = 0, std::uint64_t bytesTotal = 0);

  std::shared_ptr<Event> clone() const override;

  std::uint64_t bytesLoaded;
  std::uint64_t bytesTotal;
};

}  // namespace runtime::events
