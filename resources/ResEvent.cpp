/*
 * Fixes both base-class flags to false and clones an event through its copy constructor.
 */
#include "resources/ResEvent.h"

namespace resources {

ResEvent::ResEvent(std::string type) : Event(std::move(type), false, false) {}

std::shared_ptr<runtime::events::Event> ResEvent::clone() const {
  return std::make_shared<ResEvent>(*this);
}

}  // namespace resources
