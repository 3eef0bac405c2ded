#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/events/Event.h"
#include "runtime/events/Listener.h"
#include "runtime/value/Object.h"

namespace runtime::events {

// Delivers events to listeners in three phases: capture from the root of the
// eventParent() chain down, at the target, and bubble back up. Higher priorities
// run first, equal priorities in registration order. A dispatch works on a
// snapshot: listeners added during it are not called in it, removed ones are
// skipped, and every object on the path is kept alive until it ends. A throwing
// listener is reported to UncaughtErrorSink and the dispatch goes on.
// Frame, activate and deactivate listeners also put the dispatcher on the
// Broadcast list, which the frame loop sends those events to.
class EventDispatcher : public value::Object, public std::enable_shared_from_this<EventDispatcher> {
 public:
  EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  ~EventDispatcher() override;

  // Registers a new listener and returns it (to remove it later). With
  // useWeakReference the dispatcher does not keep the listener alive: the caller
  // must hold the returned handle for as long as it wants to be called.
  ListenerRef addEventListener(std::string_view type, Listener::Handler handler,
                               bool useCapture = false, int priority = 0,
                               bool useWeakReference = false);
  // Registers an existing listener; a second registration for the same type and
  // phase does nothing.
  void addEventListener(std::string_view type, const ListenerRef& listener, bool useCapture = false,
                        int priority = 0, bool useWeakReference = false);
  void removeEventListener(std::string_view type, const ListenerRef& listener,
                           bool useCapture = false);
  void removeAllEventListeners();
  bool hasEventListener(std::string_view type) const;
  bool hasEventListener(std::string_view type, const ListenerRef& listener,
                        bool useCapture = false) const;
  // Whether this object or one of its eventParent() ancestors listens for the type.
  bool willTrigger(std::string_view type) const;

  // Returns false when a listener called preventDefault().
  bool dispatchEvent(Event& event);
  bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

  // The next object up the propagation path; none for a plain dispatcher.
  virtual EventDispatcher* eventParent() const { return nullptr; }

 private:
  friend class Broadcast;
  struct Registration;
  struct TypeListeners;

  TypeListeners* find(std::string_view type);
  const TypeListeners* find(std::string_view type) const;
  void removeRegistration(TypeListeners& entry, int phase, const ListenerRef& listener);
  void pruneExpired(std::string_view type, int phase);
  void updateBroadcast(std::string_view type);
  // Calls this object's listeners of one phase list (0 capture, 1 target/bubble).
  void invoke(Event& event, int phase, EventPhase eventPhase);
  bool dispatchAt(Event& event, bool targetOnly);

  std::vector<TypeListeners> listeners_;
};

}  // namespace runtime::events
