#pragma once

#include <memory>

namespace runtime::events {

// The life of an object that no shared pointer holds, or none yet (its constructor): listeners
// and deferred calls bound to it are skipped once it has ended. Declare it as the owner's last
// member, so it ends before the members the bound calls use are destroyed. A copied or moved
// owner is another object, with a life of its own.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  ~Lifetime() = default;

  std::weak_ptr<const void> token() const { return token_; }
  // Ends the life early, for a destructor whose own work must not call back.
  void end() { token_.reset(); }

 private:
  std::shared_ptr<const void> token_ = std::make_shared<char>();
};

}  // namespace runtime::events
