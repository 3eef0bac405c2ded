#pragma once

#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace resources {

// A handle started a load ("start") or was disposed ("dispose"). Neither bubbles nor cancels.
class ResEvent : public runtime::events::Event {
 public:
  static constexpr const char* START = "start";
  static constexpr const char* DISPOSE = "dispose";

  explicit ResEvent(std::string type);
  std::shared_ptr<runtime::events::Event> clone() const override;
};

}  // namespace resources
