/*
 * Builds the link's event with bubbling and cancelling switched off, and clones it by copy
 * construction, payload included.
 */
#include "kit/services/ServerEvent.h"

namespace kit::services {

ServerEvent::ServerEvent(std::string type, runtime::value::Value data)
    : Event(std::move(type), false, false), data(std::move(data)) {}

std::shared_ptr<runtime::events::Event> ServerEvent::clone() const {
  return std::make_shared<ServerEvent>(*this);
}

}  // namespace kit::services
