/*
 * Stores listeners by type and phase and delivers events to them. dispatchAt fixes the path from
 * the target up through its parents, then calls invoke on each node for the capture, target and
 * bubble phases. invoke walks a snapshot of one list, so listeners may add or remove registrations
 * meanwhile: changes go to a copy, and the removed flag makes running walks skip what was taken
 * out. Types with registrations are also reported to Broadcast, which holds plain pointers to the
 * dispatchers.
 */
#include "runtime/events/EventDispatcher.h"

#include <algorithm>

#include "runtime/events/Broadcast.h"
#include "runtime/events/UncaughtErrorSink.h"

namespace runtime::events {

namespace {

constexpr int CAPTURE = 0;
constexpr int BUBBLE = 1;

}  // namespace

// One listener in one phase list: either strong or weak is set, never both. The object is shared
// between a list and its copies, so setting removed is seen through all of them.
struct EventDispatcher::Registration {
  ListenerRef strong;
  std::weak_ptr<Listener> weak;
  int priority;
  bool removed = false;

  // The listener to call; null once it is gone (its handle or its owner freed).
  ListenerRef listener() const {
    ListenerRef l = strong ? strong : weak.lock();
    return l && !l->expired() ? l : nullptr;
  }
  bool gone() const { return !listener(); }
  // Compares handles, not functions: two listeners created from the same function are different,
  // and removal needs the handle that was registered.
  bool is(const ListenerRef& l) const { return (strong ? strong : weak.lock()) == l; }
};

// Per type, one list per phase. A list is shared with the dispatches that walk
// it, and copied before a change while one does (copy on write).
struct EventDispatcher::TypeListeners {
  std::string type;
  std::shared_ptr<std::vector<std::shared_ptr<Registration>>> phases[2];

  // Returns a list that may be changed. A use count above 1 means a dispatch holds it as its
  // snapshot, so the change goes to a fresh copy and the walk goes on over the old one.
  std::vector<std::shared_ptr<Registration>>& writable(int phase) {
    auto& list = phases[phase];
    if (!list)
      list = std::make_shared<std::vector<std::shared_ptr<Registration>>>();
    else if (list.use_count() > 1)
      list = std::make_shared<std::vector<std::shared_ptr<Registration>>>(*list);
    return *list;
  }
  bool empty() const {
    return (!phases[0] || phases[0]->empty()) && (!phases[1] || phases[1]->empty());
  }
};

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  // Broadcast does not own its dispatchers, so a pointer left there would dangle.
  for (const auto& entry : listeners_) Broadcast::remove(entry.type, this);
}

EventDispatcher::TypeListeners* EventDispatcher::find(std::string_view type) {
  for (auto& entry : listeners_)
    if (entry.type == type) return &entry;
  return nullptr;
}

const EventDispatcher::TypeListeners* EventDispatcher::find(std::string_view type) const {
  for (const auto& entry : listeners_)
    if (entry.type == type) return &entry;
  return nullptr;
}

// Wraps the handler in a listener and returns the handle that removal needs. With useWeakReference
// the registration does not keep that listener alive, so the caller has to hold on to the handle.
ListenerRef EventDispatcher::addEventListener(std::string_view type, Listener::Handler handler,
                                              bool useCapture, int priority,
                                              bool useWeakReference) {
  auto listener = Listener::create(std::move(handler));
  addEventListener(type, listener, useCapture, priority, useWeakReference);
  return listener;
}

void EventDispatcher::addEventListener(std::string_view type, const ListenerRef& listener,
                                       bool useCapture, int priority, bool useWeakReference) {
  if (!listener) return;
  const int phase = useCapture ? CAPTURE : BUBBLE;
  // Clears dead registrations first, before the entry is looked up and its list searched.
  pruneExpired(type, phase);
  TypeListeners* entry = find(type);
  if (!entry) {
    listeners_.push_back({std::string(type), {}});
    entry = &listeners_.back();
  }
  if (entry->phases[phase]) {
    for (const auto& reg : *entry->phases[phase])
      if (reg->is(listener)) return;
  }
  auto reg = std::make_shared<Registration>();
  if (useWeakReference)
    reg->weak = listener;
  else
    reg->strong = listener;
  reg->priority = priority;
  auto& list = entry->writable(phase);
  // Finds the first registration of lower priority, so the list runs from high to low and equals
  // keep the order they were added in. With 5, 0, 0 present, a 3 goes after the 5 and another 0
  // goes last.
  auto at = std::upper_bound(list.begin(), list.end(), priority,
                             [](int p, const auto& r) { return p > r->priority; });
  list.insert(at, std::move(reg));
  Broadcast::add(type, this);
}

void EventDispatcher::removeRegistration(TypeListeners& entry, int phase,
                                         const ListenerRef& listener) {
  if (!entry.phases[phase]) return;
  const auto& current = *entry.phases[phase];
  auto it = std::find_if(current.begin(), current.end(),
                         [&](const auto& reg) { return reg->is(listener); });
  if (it == current.end()) return;
  // Marked so that a dispatch walking an older snapshot skips it.
  (*it)->removed = true;
  // The position is kept as an index because writable may switch to a copy, where the iterator
  // would not apply.
  const auto index = it - current.begin();
  auto& list = entry.writable(phase);
  list.erase(list.begin() + index);
}

void EventDispatcher::removeEventListener(std::string_view type, const ListenerRef& listener,
                                          bool useCapture) {
  TypeListeners* entry = find(type);
  if (!entry || !listener) return;
  removeRegistration(*entry, useCapture ? CAPTURE : BUBBLE, listener);
  updateBroadcast(type);
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& entry : listeners_) {
    // A running dispatch still holds its snapshot after the clear below, so each registration has
    // to be marked.
    for (auto& list : entry.phases)
      if (list)
        for (auto& reg : *list) reg->removed = true;
    Broadcast::remove(entry.type, this);
  }
  listeners_.clear();
}

void EventDispatcher::pruneExpired(std::string_view type, int phase) {
  TypeListeners* entry = find(type);
  if (!entry || !entry->phases[phase]) return;
  auto expired = [](const auto& reg) { return reg->gone(); };
  const auto& current = *entry->phases[phase];
  // Checked first so that a list in use is not copied for nothing.
  if (std::none_of(current.begin(), current.end(), expired)) return;
  std::erase_if(entry->writable(phase), expired);
}

void EventDispatcher::updateBroadcast(std::string_view type) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(),
                         [&](const auto& entry) { return entry.type == type; });
  // The entry stays while either phase still holds a registration; once both are empty, the type
  // is dropped and the broadcast list left.
  if (it == listeners_.end() || !it->empty()) return;
  listeners_.erase(it);
  Broadcast::remove(type, this);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  const TypeListeners* entry = find(type);
  if (!entry) return false;
  for (const auto& list : entry->phases)
    if (list)
      for (const auto& reg : *list)
        if (!reg->gone()) return true;
  return false;
}

bool EventDispatcher::hasEventListener(std::string_view type, const ListenerRef& listener,
                                       bool useCapture) const {
  const TypeListeners* entry = find(type);
  if (!entry || !listener) return false;
  const auto& list = entry->phases[useCapture ? CAPTURE : BUBBLE];
  // Looks in the one phase asked for, unlike the overload above, which covers both.
  return list && std::any_of(list->begin(), list->end(),
                             [&](const auto& reg) { return reg->is(listener); });
}

bool EventDispatcher::willTrigger(std::string_view type) const {
  // Asks this dispatcher and then its ancestors, whichever phase their listeners are registered
  // for.
  for (const EventDispatcher* node = this; node; node = node->eventParent())
    if (node->hasEventListener(type)) return true;
  return false;
}

void EventDispatcher::invoke(Event& event, int phase, EventPhase eventPhase) {
  TypeListeners* entry = find(event.type());
  if (!entry || !entry->phases[phase] || entry->phases[phase]->empty()) return;
  // The snapshot: changes made by the listeners copy the list instead.
  auto snapshot = entry->phases[phase];
  event.currentTarget_ = this;
  event.phase_ = eventPhase;
  bool sawExpired = false;
  // Works from the snapshot alone, since a listener may remove the last registration and so erase
  // the entry.
  for (const auto& reg : *snapshot) {
    if (reg->removed) continue;
    // A strong registration keeps its listener for as long as the snapshot
    // holds the registration, removed or not: no copy needed.
    ListenerRef locked;
    const ListenerRef* listener = &reg->strong;
    if (!reg->strong) {
      // The lock keeps a weakly held listener alive until its call returns.
      locked = reg->weak.lock();
      listener = &locked;
    }
    if (!*listener || (*listener)->expired()) {
      sawExpired = true;
      continue;
    }
    const ListenerRef* outer = event.currentListener_;
    event.currentListener_ = listener;
    try {
      (**listener)(event);
    } catch (...) {
      // An exception goes to the sink and does not leave invoke, so the remaining listeners still
      // get their turn.
      UncaughtErrorSink::reportCurrentException();
    }
    event.currentListener_ = outer;
    // stopPropagation is not tested here: it lets this object's listeners finish, and dispatchAt
    // then stops before the next node.
    if (event.immediateStopped_) break;
  }
  if (sawExpired) {
    pruneExpired(event.type(), phase);
    updateBroadcast(event.type());
  }
}

bool EventDispatcher::dispatchEvent(Event& event) { return dispatchAt(event, false); }

bool EventDispatcher::dispatchAt(Event& original, bool targetOnly) {
  std::shared_ptr<Event> copy;
  Event* event = &original;
  // An event sent before keeps the state of its first dispatch, and the clone takes the new one.
  // The result of the repeat is therefore in the return value, not in the caller's event.
  if (original.dispatched_) {
    copy = original.clone();
    event = copy.get();
  }
  event->dispatched_ = true;
  event->propagationStopped_ = event->immediateStopped_ = event->defaultPrevented_ = false;
  event->target_ = this;
  event->targetRef_ = weak_from_this();
  event->targetShared_ = !event->targetRef_.expired();

  struct Node {
    EventDispatcher* raw;
    std::shared_ptr<EventDispatcher> keep;
  };
  // Collected before any listener runs, so moving an object during the dispatch does not change
  // who receives the event. keep holds shared-owned nodes alive until the end and is null for the
  // others.
  std::vector<Node> path;
  path.reserve(16);
  path.push_back({this, event->targetRef_.lock()});
  if (!targetOnly)
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent())
      path.push_back({p, p->weak_from_this().lock()});

  // For C inside B inside A the path is C, B, A, and this runs A and then B; index 0, the target,
  // is left out.
  for (std::size_t i = path.size(); i-- > 1 && !event->propagationStopped_;)
    path[i].raw->invoke(*event, CAPTURE, EventPhase::CAPTURING_PHASE);
  // The target uses its bubble list, so capture listeners on the target itself are not called.
  if (!event->propagationStopped_) path[0].raw->invoke(*event, BUBBLE, EventPhase::AT_TARGET);
  // With targetOnly the path has one node, so even a bubbling event goes no further.
  if (event->bubbles_)
    for (std::size_t i = 1; i < path.size() && !event->propagationStopped_; ++i)
      path[i].raw->invoke(*event, BUBBLE, EventPhase::BUBBLING_PHASE);

  // target_ and dispatched_ stay set: the target can still be read afterwards, and the next
  // dispatch of this event clones it.
  event->currentTarget_ = nullptr;
  event->phase_ = EventPhase::NONE;
  return !event->defaultPrevented_;
}

}  // namespace runtime::events
