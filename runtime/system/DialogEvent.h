#pragma once

#include <memory>

#include "runtime/events/Event.h"

namespace runtime::system {

// The answer of a native dialog: the index of the pressed button (0 for the first), or
// DISMISSED when the dialog was closed without one.
class DialogEvent : public events::Event {
 public:
  static constexpr const char* SELECT = events::Event::SELECT;
  static constexpr int DISMISSED = -1;

  explicit DialogEvent(int index);

  std::shared_ptr<events::Event> clone() const override;

  int index;
};

}  // namespace runtime::system
