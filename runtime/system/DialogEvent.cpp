/*
 * Builds the answer event with the type SELECT; clone() copies it, index included.
 */
#include "runtime/system/DialogEvent.h"

namespace runtime::system {

DialogEvent::DialogEvent(int index) : events::Event(SELECT), index(index) {}

std::shared_ptr<events::Event> DialogEvent::clone() const {
  return std::make_shared<DialogEvent>(*this);
}

}  // namespace runtime::system
