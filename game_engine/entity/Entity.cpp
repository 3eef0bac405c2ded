/*
 * Drives a clip's life on the stage: creation, the children-created step, destruction,
 * frame-delayed calls and tracked event subscriptions. Becoming aware attaches two ENTER_FRAME
 * listeners and schedules a creation check, which creates the entity at once if it is on the stage
 * or else waits for ADDED_TO_STAGE. Later frame changes of the timeline schedule the
 * children-created step again. Leaving the stage drops the tracked listeners, destroys the entity
 * and, unless it is set to stay aware, halts the per-frame work. construct() has to run first,
 * since changes of awareness are ignored until then.
 */
#include "game_engine/entity/Entity.h"

#include <cmath>

#include "game_engine/core/AutoMouseEventDisable.h"
#include "game_engine/core/BitmapSmooth.h"
#include "game_engine/core/Memory.h"
#include "game_engine/time/FrameTimer.h"
#include "game_engine/unit/Unit.h"
#include "runtime/events/Event.h"

namespace game_engine::entity {

namespace {

using runtime::events::Event;
using runtime::events::EventDispatcher;
using runtime::events::Listener;

// A delay in frames: a non-negative whole number, or nothing.
std::optional<std::int64_t> framesOf(const runtime::value::Value& info) {
  if (info.isInteger()) {
    if (info.asInteger() >= 0) return info.asInteger();
    return std::nullopt;
  }
  if (info.isNumber()) {
    const double frames = info.asNumber();
    // NaN fails the first comparison, and 2.5 fails the second, so both give nothing, while 2.0
    // gives 2. The upper bound is 2^32, the range of the 32-bit frame counter.
    if (frames >= 0 && std::floor(frames) == frames && frames < 4294967296.0) {
      return static_cast<std::int64_t>(frames);
    }
  }
  return std::nullopt;
}

}  // namespace

Entity::Entity() = default;

// The record goes with the entity, also one that was never destroyed on the stage.
Entity::~Entity() { core::Memory::clear(memId_); }

std::shared_ptr<Entity> Entity::self() {
  return std::static_pointer_cast<Entity>(shared_from_this());
}

void Entity::construct() {
  if (constructed_) return;
  constructed_ = true;
  // The flags get their values before setDefaults(), so a subclass can change them there. The
  // container does not exist until after setDefaults(), but is ready for initChildren().
  aware_ = false;
  awareAfterDestroy_ = false;
  awareAfterChildrenCreated_ = true;
  recursiveAwareness_ = false;
  setDefaults();
  container_ = std::make_unique<Container>(*this);
  initChildren();
  cm_.addTypes({CB_TYPE_AFTER_CREATE, CB_TYPE_DELAY_FRAMES});
  memId_ = core::Memory::registerId();
  // The entity owns these function values, so they hold it weakly; a strong pointer would be a
  // cycle that keeps it alive for good. Each is made once and reused, which lets addDelayed
  // recognise a repeated request for the same frame.
  const std::weak_ptr<Entity> weak = self();
  checkCreateCall_ = Value(Value::Function([weak](const std::vector<Value>&) {
    if (auto entity = weak.lock()) entity->checkCreate();
    return Value();
  }));
  childrenCreatedCall_ = Value(Value::Function([weak](const std::vector<Value>&) {
    if (auto entity = weak.lock()) entity->childrenCreatedStep();
    return Value();
  }));
  delayDispatcher_ =
      Listener::bind(self(), [](Entity& entity, Event&) { entity.dispatchDelayed(); });
  frameWatch_ = Listener::bind(self(), [](Entity& entity, Event&) { entity.watchFrame(); });
  removedFromStage_ =
      Listener::bind(self(), [](Entity& entity, Event&) { entity.ensureDestroyed(); });
  // The frame the clip starts on is no change: the children-created step waits for creation.
  oldFrame_ = currentFrame();
  // Comes after the listeners and function values above because it attaches and schedules them.
  changeAwareness(true);
  timer_ = std::make_unique<time::FrameTimer>(*this);
}

void Entity::setAware(bool value) {
  changeAwareness(value);
  // The children are reached even when this entity already had the value, so a branch whose flags
  // differ is brought into line.
  if (!recursiveAwareness_) return;
  for (const auto& child : children()) {
    if (auto entity = std::dynamic_pointer_cast<Entity>(child)) entity->setAware(value);
  }
}

void Entity::changeAwareness(bool value) {
  if (value == aware_ || !constructed_) return;
  aware_ = value;
  if (value) {
    addEventListener(Event::ENTER_FRAME, delayDispatcher_);
    // Counting restarts at 0, so the creation check below is due at 0 + 1 - 1 = 0, the first
    // dispatch.
    frameCounter_ = 0;
    addEventListener(Event::ENTER_FRAME, frameWatch_);
    addDelayed(checkCreateCall_, 1);
    return;
  }
  removeEventListener(Event::ENTER_FRAME, delayDispatcher_);
  removeEventListener(Event::ENTER_FRAME, frameWatch_);
  // Calls still waiting are dropped without being run, and a pending wait for the stage is
  // cancelled too, so an unaware entity does not create itself later.
  delayed_.clear();
  if (stageWait_) {
    stopListening(this, Event::ADDED_TO_STAGE, stageWait_);
    stageWait_.reset();
  }
}

void Entity::dispatchDelayed() {
  // The counter moves on before the calls run: during frame 5 it already reads 6, so a callback
  // that asks for a delay of 1 is due at 6 and runs on the next frame, not in this loop.
  const std::uint32_t frame = frameCounter_++;
  // Calls registered now are due later; those that ran are done with.
  const std::vector<DelayedCall> due = delayed_;
  for (const auto& call : due) {
    if (call.dueFrame != frame) continue;
    // The copy is checked against the live list, so a call that an earlier callback removed, or
    // that went with a loss of awareness, is skipped. The entry is erased before the call, which
    // leaves the function free to register itself again.
    const auto pending = std::find_if(delayed_.begin(), delayed_.end(), [&](const DelayedCall& c) {
      return c.dueFrame == frame && c.function == call.function;
    });
    if (pending == delayed_.end()) continue;  // removed meanwhile
    delayed_.erase(pending);
    call.function.call();
  }
  if (frameCounter_ == 0) delayed_.clear();
}

void Entity::watchFrame() {
  if (currentFrame() == oldFrame_) return;
  oldFrame_ = currentFrame();
  addDelayed(childrenCreatedCall_, 1);
}

void Entity::addDelayed(const Value& function, std::int64_t frames) {
  if (!function.isFunction()) return;
  if (frames == 0) {
    function.call();
    return;
  }
  // With the counter at 10, a delay of 1 is due at 10, the next dispatch, and a delay of 3 at 12.
  // A function may wait for several different frames at once.
  const auto due = static_cast<std::uint32_t>(frameCounter_ + frames - 1);
  for (const auto& call : delayed_) {
    if (call.function == function) {
      if (call.dueFrame == due) return;
      break;
    }
  }
  delayed_.push_back({function, due});
}

void Entity::addCB(const std::string& type, const Value& function, const Value& info, bool lock) {
  if (type == CB_TYPE_DELAY_FRAMES) {
    if (const auto frames = framesOf(info)) addDelayed(function, *frames);
    return;
  }
  // Info and lock are not used for this type. A function given after creation runs at once and is
  // not stored, so it does not run again if the entity is destroyed and created anew.
  if (type == CB_TYPE_AFTER_CREATE) {
    if (!created_) {
      cm_.addCB(type, function);
    } else if (function.isFunction()) {
      function.call();
    }
    return;
  }
  cm_.addCB(type, function, info, lock);
}

void Entity::removeCB(const std::string& type, const Value& function) {
  if (type == CB_TYPE_DELAY_FRAMES) {
    // Without a function every waiting call goes, the entity's own scheduled steps included. With
    // one, the entry registered first goes, and later entries of the same function stay.
    if (function.isNone()) {
      delayed_.clear();
      return;
    }
    const auto it = std::find_if(delayed_.begin(), delayed_.end(), [&](const DelayedCall& call) {
      return call.function == function;
    });
    if (it != delayed_.end()) delayed_.erase(it);
    return;
  }
  cm_.removeCB(type, function);
}

Entity::ListenerTree::Path Entity::pathOf(const EventDispatcher* source, std::string_view type,
                                          const ListenerRef& listener, bool useCapture) {
  // The order of the keys matters: removeListenersFrom looks up the source alone, or source and
  // type, as a prefix of this path. Source and listener count by address and are not dereferenced
  // here.
  return {static_cast<const void*>(source), std::string(type),
          static_cast<const void*>(listener.get()), useCapture};
}

Entity::ListenerRef Entity::listenWhileVisible(EventDispatcher* source, std::string_view type,
                                               ListenerRef listener, bool useCapture, int priority,
                                               bool useWeakReference) {
  if (!source || !listener) return listener;
  source->addEventListener(type, listener, useCapture, priority, useWeakReference);
  // Subscribing the same four keys again replaces the record. The flag notes whether the source
  // was shared-owned at this moment; without it, an empty weak pointer could mean either a source
  // that has gone or one that never had a shared owner.
  listeningTo_.store(pathOf(source, type, listener, useCapture),
                     TrackedListener{source->weak_from_this(), !source->weak_from_this().expired(),
                                     source, std::string(type), listener, useCapture});
  return listener;
}

Entity::ListenerRef Entity::listenWhileVisible(EventDispatcher* source, std::string_view type,
                                               Handler handler, bool useCapture, int priority) {
  // Each call wraps the handler in a new listener, so the returned one is needed to stop this
  // subscription alone.
  return listenWhileVisible(source, type, Listener::create(std::move(handler)), useCapture,
                            priority);
}

Entity::ListenerRef Entity::listenOnceWhileVisible(EventDispatcher* source, std::string_view type,
                                                   Handler handler, bool useCapture, int priority) {
  if (!source) return nullptr;
  const std::weak_ptr<Entity> weak = self();
  // Copied, because the text behind the view may be gone by the time the event arrives.
  const std::string eventType(type);
  return listenWhileVisible(
      source, type,
      [weak, source, eventType, handler = std::move(handler), useCapture](Event& event) {
        // Stop first: the handler may remove the source or this entity.
        const ListenerRef me = event.currentListener();
        if (auto entity = weak.lock()) entity->stopListening(source, eventType, me, useCapture);
        handler(event);
      },
      useCapture, priority);
}

Entity::ListenerRef Entity::listenWhileVisibleEx(EventDispatcher* source, std::string_view type,
                                                 Handler handler, bool useCapture, int priority) {
  if (!source || source->hasEventListener(type)) return nullptr;
  return listenWhileVisible(source, type, std::move(handler), useCapture, priority);
}

Entity::ListenerRef Entity::listenNTimesWhileVisible(int n, EventDispatcher* source,
                                                     std::string_view type,
                                                     std::function<void(Event&, int)> handler,
                                                     bool useCapture, int priority) {
  if (n <= 0 || !source) return nullptr;
  const std::weak_ptr<Entity> weak = self();
  const std::string eventType(type);
  // The count is shared, so copies of the handler advance the same number. With n = 3 the handler
  // gets 0, 1 and 2, and the subscription ends just before the call with 2.
  auto calls = std::make_shared<int>(0);
  return listenWhileVisible(
      source, type,
      [weak, source, eventType, handler = std::move(handler), useCapture, n, calls](Event& event) {
        const int i = (*calls)++;
        const ListenerRef me = event.currentListener();
        if (i + 1 >= n) {
          if (auto entity = weak.lock()) entity->stopListening(source, eventType, me, useCapture);
        }
        handler(event, i);
      },
      useCapture, priority);
}

void Entity::stopListening(EventDispatcher* source, std::string_view type,
                           const ListenerRef& listener, bool useCapture) {
  if (!source || !listener) return;
  const auto path = pathOf(source, type, listener, useCapture);
  const auto found = listeningTo_.retrieve(path);
  const auto* record = std::get_if<TrackedListener>(&found);
  // A source that has gone since leaves nothing to unsubscribe.
  if (!record || !record->shared || !record->source.expired()) {
    source->removeEventListener(type, listener, useCapture);
  }
  listeningTo_.remove(path);
}

bool Entity::isListening(const EventDispatcher* source, std::string_view type,
                         const ListenerRef& listener, bool useCapture) const {
  if (!source || !listener) return false;
  const auto found = listeningTo_.retrieve(pathOf(source, type, listener, useCapture));
  return std::holds_alternative<TrackedListener>(found);
}

void Entity::removeAllListeners() {
  // Stopping prunes the tree during the walk, which is sound because each node is walked from a
  // snapshot.
  listeningTo_.forEach([this](const ListenerTree::Path&, const TrackedListener& record) {
    stopListening(record.rawSource, record.type, record.listener, record.useCapture);
  });
}

void Entity::removeListenersFrom(EventDispatcher* source, std::string_view type) {
  if (!source) return;
  ListenerTree::Path path{static_cast<const void*>(source)};
  if (!type.empty()) path.emplace_back(std::string(type));
  const auto found = listeningTo_.retrieve(path);
  // The lookup result shares ownership of the subtree, so it outlives its own removal from the
  // tree while the walk goes on.
  if (const auto* subtree = std::get_if<std::shared_ptr<ListenerTree>>(&found)) {
    (*subtree)->forEach([this](const ListenerTree::Path&, const TrackedListener& record) {
      stopListening(record.rawSource, record.type, record.listener, record.useCapture);
    });
  }
}

void Entity::checkCreate() {
  if (stage()) {
    ensureCreated();
    return;
  }
  if (stageWait_) return;
  stageWait_ = listenOnceWhileVisible(this, Event::ADDED_TO_STAGE, [this](Event&) {
    // The one-time listener has already stopped itself; forgetting it here keeps a loss of
    // awareness during create() from stopping it again.
    stageWait_.reset();
    ensureCreated();
  });
}

void Entity::ensureCreated() {
  if (created_) return;
  // Set before create(), so an after-create callback added inside create() runs immediately
  // instead of being stored.
  created_ = true;
  create();
  // A frame change made by create() is taken as seen, since the children-created step follows
  // directly below.
  oldFrame_ = currentFrame();
  cm_.call(CB_TYPE_AFTER_CREATE);
  childrenCreatedStep();
  // If awareness is not to last beyond this point, delayed calls registered during creation are
  // dropped here.
  setAware(aware_ && awareAfterChildrenCreated_);
  // Added directly rather than tracked, so removeAllListeners leaves it in place.
  addEventListener(Event::REMOVED_FROM_STAGE, removedFromStage_);
}

void Entity::childrenCreatedStep() {
  core::BitmapSmooth(*this).activate();
  core::AutoMouseEventDisable(*this).activate();
  childrenCreated();
  // Works on a copy, as siblingsCreated() may add or remove children.
  for (const auto& child : std::vector(children())) {
    if (auto entity = std::dynamic_pointer_cast<Entity>(child)) entity->siblingsCreated();
  }
}

void Entity::ensureDestroyed() {
  if (!created_) return;
  created_ = false;
  // Runs before destroy(), so a tracked listener subscribed inside destroy() is not swept up by
  // this pass.
  removeAllListeners();
  destroy();
  setAware(aware_ && awareAfterDestroy_);
  core::Memory::clear(memId_);
  // An entity that stayed aware had no change of awareness to schedule the next creation check, so
  // it is done here.
  if (aware_) addDelayed(checkCreateCall_, 1);
}

void Entity::remove(bool stopAnimation, bool keepAware) {
  if (stopAnimation) stop();
  if (!keepAware) setAware(false);
  // Comes last, since the parent may hold the last reference to this entity.
  if (auto* owner = parent()) owner->removeChild(this);
}

void Entity::setPos(const runtime::geom::Point& point) {
  setX(point.x);
  setY(point.y);
}

// For -90 the floor of -0.25 is -1, which gives 270; 450 gives 90 and 720 gives 0.
void Entity::setRot(double degrees) { setRotation(degrees - 360.0 * std::floor(degrees / 360.0)); }

void Entity::playReverse() {
  stop();
  // The subscription is tracked, so destruction ends reverse playing, but a loss of awareness
  // alone does not.
  reverse_ = listenWhileVisible(this, Event::ENTER_FRAME, [this](Event&) {
    if (currentFrame() <= 1) {
      gotoAndStop(totalFrames());
    } else {
      gotoAndStop(currentFrame() - 1);
    }
  });
}

void Entity::stopReverse() {
  if (!reverse_) return;
  stopListening(this, Event::ENTER_FRAME, reverse_);
  reverse_.reset();
}

void Entity::play() {
  stopReverse();
  MovieClip::play();
}

void Entity::stop() {
  stopReverse();
  MovieClip::stop();
}

std::shared_ptr<unit::GameData> Entity::getUnitGameData() const {
  const runtime::display::DisplayObject* top = root();
  // The search starts at the entity itself and ends before the root, which is not examined. The
  // first unit found decides the result, even if its game data is null.
  for (const runtime::display::DisplayObject* node = this; node && node != top;
       node = node->parent()) {
    if (const auto* unit = dynamic_cast<const unit::Unit*>(node)) return unit->game_data();
  }
  return nullptr;
}

}  // namespace game_engine::entity
