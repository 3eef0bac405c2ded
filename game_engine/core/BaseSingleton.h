#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

namespace game_engine::core {

// The constructor lock of the engine's singletons, one for all of them and closed at start. A
// singleton class derives from it, passes its own type to its constructor and makes its one
// instance through create(), which opens the lock for that construction only; a construction
// anywhere else finds the lock closed and ends the program with ErrorSingleton.
//
//   class Registry : public BaseSingleton {
//    public:
//     static Registry& getInstance() {
//       static const std::shared_ptr<Registry> instance = create<Registry>();
//       return *instance;
//     }
//    private:
//     friend class BaseSingleton;
//     Registry() : BaseSingleton(typeid(Registry)) {}
//   };
class BaseSingleton {
 public:
  virtual ~BaseSingleton() = default;
  BaseSingleton(const BaseSingleton&) = delete;
  BaseSingleton& operator=(const BaseSingleton&) = delete;

 protected:
  explicit BaseSingleton(const std::type_info& singletonClass);

  static void lock();
  static void unLock();
  bool isLocked() const;

  // Opens the lock, constructs a T and closes the lock again, also when the construction throws.
  template <class T, class... Args>
  static std::shared_ptr<T> create(Args&&... arguments) {
    struct Relock {
      ~Relock() { lock(); }
    } relock;
    unLock();
    return std::shared_ptr<T>(new T(std::forward<Args>(arguments)...));
  }

 private:
  static bool& locked();
};

}  // namespace game_engine::core
