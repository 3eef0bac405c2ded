#pragma once

#include <memory>
#include <string>

#include "runtime/events/Listener.h"

namespace runtime::events {

class EventDispatcher;

enum class EventPhase { NONE = 0, CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

// An event: a type name, whether it bubbles and can be cancelled, and the
// dispatch state (target, current target, phase, stop flags). Subclasses carry
// payloads and override clone(). A dispatched event can be dispatched again: the
// dispatcher then sends a clone.
class Event {
 public:
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* ADDED = "added";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* CONNECT = "connect";
  static constexpr const char* CHANGE = "change";
  static constexpr const char* INIT = "init";
  static constexpr const char* OPEN = "open";
  static constexpr const char* CANCEL = "cancel";
  static constexpr const char* SELECT = "select";

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
  // A copy has the type, flags and payload but none of the dispatch state.
  Event(const Event& other);
  Event& operator=(const Event& other);
  virtual ~Event();

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  EventPhase eventPhase() const { return phase_; }
  // The object the event was dispatched to; null once that object is gone.
  EventDispatcher* target() const;
  // The object whose listeners run now; null outside a dispatch.
  EventDispatcher* currentTarget() const { return currentTarget_; }
  // The listener being called, so that it can remove itself; null outside a call.
  ListenerRef currentListener() const { return currentListener_ ? *currentListener_ : nullptr; }

  // No further objects receive the event; the current object's listeners finish.
  void stopPropagation() { propagationStopped_ = true; }
  // No further listener receives the event, not even on the current object.
  void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }
  // Cancels the default behaviour of a cancelable event; no effect otherwise.
  void preventDefault() {
    if (cancelable_) defaultPrevented_ = true;
  }
  bool isDefaultPrevented() const { return defaultPrevented_; }

  virtual std::shared_ptr<Event> clone() const;

 private:
  friend class EventDispatcher;

  std::string type_;
  bool bubbles_;
  bool cancelable_;
  EventPhase phase_ = EventPhase::NONE;
  EventDispatcher* target_ = nullptr;
  // Set when the target is shared-owned, so target() can tell when it is gone.
  std::weak_ptr<EventDispatcher> targetRef_;
  bool targetShared_ = false;
  EventDispatcher* currentTarget_ = nullptr;
  bool propagationStopped_ = false;
  bool immediateStopped_ = false;
  bool defaultPrevented_ = false;
  bool dispatched_ = false;
  const ListenerRef* currentListener_ = nullptr;
};

}  // namespace runtime::events
