#pragma once

#include <functional>
#include <memory>

#include "runtime/events/Lifetime.h"

namespace runtime::events {

class Event;

// A registered callback with identity: the same Listener can be added once per
// type and phase, found and removed. Listeners made with bind() hold their owner
// weakly, so a node listening to itself forms no retain cycle, and expire with
// it: dispatchers then drop them as they drop weak registrations. bind() is the
// way code listens; create() is for handlers that capture no owner at all.
class Listener {
 public:
  using Handler = std::function<void(Event&)>;

  explicit Listener(Handler handler) : handler_(std::move(handler)) {}
  Listener(Handler handler, std::weak_ptr<const void> owner)
      : handler_(std::move(handler)), owner_(std::move(owner)), owned_(true) {}

  static std::shared_ptr<Listener> create(Handler handler) {
    return std::make_shared<Listener>(std::move(handler));
  }
  // Calls (owner->*method)(event) while the owner lives; does nothing after.
  template <class T, class E>
  static std::shared_ptr<Listener> bind(const std::shared_ptr<T>& owner, void (T::*method)(E&)) {
    std::weak_ptr<T> weak = owner;
    return std::make_shared<Listener>(
        [weak, method](Event& event) {
          if (auto self = weak.lock()) ((*self).*method)(static_cast<E&>(event));
        },
        owner);
  }
  // Calls f(owner, event) while the owner lives; does nothing after.
  template <class T, class F>
  static std::shared_ptr<Listener> bind(const std::shared_ptr<T>& owner, F f) {
    std::weak_ptr<T> weak = owner;
    return std::make_shared<Listener>(
        [weak, f = std::move(f)](Event& event) {
          if (auto self = weak.lock()) f(*self, event);
        },
        owner);
  }

  // The same, for an owner known by its Lifetime (one no shared pointer holds, or its
  // constructor): calls (self->*method)(event) while the lifetime lasts.
  template <class T, class E>
  static std::shared_ptr<Listener> bind(const Lifetime& owner, T* self, void (T::*method)(E&)) {
    std::weak_ptr<const void> alive = owner.token();
    return std::make_shared<Listener>(
        [alive, self, method](Event& event) {
          if (!alive.expired()) (self->*method)(static_cast<E&>(event));
        },
        alive);
  }
  // Calls f(event) while the lifetime lasts.
  template <class F>
  static std::shared_ptr<Listener> bind(const Lifetime& owner, F f) {
    std::weak_ptr<const void> alive = owner.token();
    return std::make_shared<Listener>(
        [alive, f = std::move(f)](Event& event) {
          if (!alive.expired()) f(event);
        },
        alive);
  }

  void operator()(Event& event) const { handler_(event); }
  // Bound to an owner that is gone.
  bool expired() const { return owned_ && owner_.expired(); }

 private:
  Handler handler_;
  std::weak_ptr<const void> owner_;
  bool owned_ = false;
};

using ListenerRef = std::shared_ptr<Listener>;

}  // namespace runtime::events
