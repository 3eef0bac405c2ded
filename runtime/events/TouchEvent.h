#pragma once

#include <memory>

#include "runtime/events/Event.h"

namespace runtime::events {

// A touch point event: which touch point, whether it is the primary one, and its
// position in stage and target-local coordinates.
class TouchEvent : public Event {
 public:
  static constexpr const char* TOUCH_BEGIN = "touchBegin";
  static constexpr const char* TOUCH_MOVE = "touchMove";
  static constexpr const char* TOUCH_END = "touchEnd";
  static constexpr const char* TOUCH_TAP = "touchTap";

  explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false);

  std::shared_ptr<Event> clone() const override;

  int touchPointID = 0;
  bool isPrimaryTouchPoint = false;
  double stageX = 0;
  double stageY = 0;
  double localX = 0;
  double localY = 0;
};

}  // namespace runtime::events
