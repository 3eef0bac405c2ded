#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace runtime::services {

// The process-wide state of the app's services (the ad manager, the sound managers, promotion,
// analytics, the globals, the registries), one slot per kind of state, made on first use. The
// services' static functions reach their state through the context in effect; the host frame
// owns the context it was made in, and a test makes a fresh context rather than resetting each
// service by hand.
class ServicesContext : public std::enable_shared_from_this<ServicesContext> {
 public:
  ServicesContext(const ServicesContext&) = delete;
  ServicesContext& operator=(const ServicesContext&) = delete;
  ~ServicesContext();

  // A new, empty context, in effect from now until it is destroyed; then the context that was in
  // effect before it is again.
  static std::shared_ptr<ServicesContext> fresh();
  // The context in effect: the freshest one still alive, else the process's own.
  static ServicesContext& current();
  // Shared ownership of the context in effect, for an owner that keeps its services alive.
  static std::shared_ptr<ServicesContext> share() { return current().shared_from_this(); }

  // The state of kind T in the context in effect, made on first use.
  template <class T>
  static T& state() {
    return current().slot<T>();
  }

  // This context's state of kind T, made on first use.
  template <class T>
  T& slot() {
    static const std::size_t kind = nextKind();
    if (kind >= byKind_.size()) byKind_.resize(kind + 1, nullptr);
    if (!byKind_[kind]) {
      auto made = std::make_shared<T>();
      byKind_[kind] = made.get();
      made_.push_back({kind, std::move(made)});
    }
    return *static_cast<T*>(byKind_[kind]);
  }

 private:
  struct Made {
    std::size_t kind;
    std::shared_ptr<void> state;
  };

  ServicesContext() = default;
  static std::size_t nextKind();

  std::vector<void*> byKind_;
  // In the order made, and destroyed in reverse: a state outlives those made after it, which may
  // hold on to it.
  std::vector<Made> made_;
};

}  // namespace runtime::services
