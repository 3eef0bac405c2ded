#pragma once

#include <cstddef>
#include <string_view>

namespace runtime::events {

class Event;
class EventDispatcher;

// The objects that listen for the broadcast events (enterFrame, activate,
// deactivate), on the display list or not. The list holds no ownership: a
// dispatcher leaves it when its last such listener goes or when it is destroyed.
class Broadcast {
 public:
  // Sends a copy of the event to each listening dispatcher at its target phase,
  // in the order they began listening. Dispatchers that begin listening during
  // the broadcast are not called in it.
  static void dispatch(const Event& event);
  static std::size_t listenerCount(std::string_view type);

 private:
  friend class EventDispatcher;
  static void add(std::string_view type, EventDispatcher* dispatcher);
  static void remove(std::string_view type, EventDispatcher* dispatcher);
};

}  // namespace runtime::events
