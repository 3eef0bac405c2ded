#pragma once

#include <memory>

#include "runtime/events/Event.h"

namespace runtime::events {

// A pointer event. Positions are in stage and in target-local coordinates;
// relatedObject is the object the pointer came from or went to (over/out, roll).
class MouseEvent : public Event {
 public:
  static constexpr const char* CLICK = "click";
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";
  static constexpr const char* ROLL_OVER = "rollOver";
  static constexpr const char* ROLL_OUT = "rollOut";

  // Bubbles unless it is a roll-over or roll-out.
  explicit MouseEvent(std::string type);
  MouseEvent(std::string type, bool bubbles, bool cancelable = false);

  std::shared_ptr<Event> clone() const override;

  double stageX = 0;
  double stageY = 0;
  double localX = 0;
  double localY = 0;
  bool buttonDown = false;
  int delta = 0;
  std::weak_ptr<EventDispatcher> relatedObject;
};

}  // namespace runtime::events
