#pragma once

#include <memory>
#include <string>

#include "runtime/events/Event.h"
#include "runtime/value/Value.h"

namespace kit::services {

// An event of the capture link, with an optional payload; it neither bubbles nor can be
// cancelled.
class ServerEvent : public runtime::events::Event {
 public:
  // The tool asks for a photo; no payload.
  static constexpr const char* PHOTO = "PHOTO";

  explicit ServerEvent(std::string type, runtime::value::Value data = {});

  std::shared_ptr<runtime::events::Event> clone() const override;

  runtime::value::Value data;
};

}  // namespace kit::services
