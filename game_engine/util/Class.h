#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "game_engine/util/ClassName.h"
#include "runtime/value/Value.h"

namespace game_engine::util {

// A class as a value the engine's type dispatch can test against: a name, a test of values
// and, where the class can be made without arguments, a way to make one (through the class's own
// make<T>() where it has one, as entities do). Classes of objects made with of<T>() are also
// known by their type, so that the class of an object can be found again (Util::getClass) and
// by name (Util::creatObjectByClassName, Container::getChildByType); the program names its
// classes so at start-up.
class Class {
 public:
  using Value = runtime::value::Value;
  using Test = std::function<bool(const Value&)>;
  using Factory = std::function<Value()>;

  Class(std::string name, Test test, Factory factory = {});

  // Objects of T or of a class derived from it.
  template <class T>
  static Class of() {
    static_assert(std::is_base_of_v<runtime::value::Object, T>);
    Factory factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      if constexpr (requires { T::template make<T>(); }) {
        factory = [] { return Value(T::template make<T>()); };
      } else {
        factory = [] { return Value(std::make_shared<T>()); };
      }
    }
    Class made(
        ClassName::of(typeid(T)), [](const Value& value) { return value.as<T>() != nullptr; },
        std::move(factory));
    remember(typeid(T), made);
    return made;
  }
  // The classes of the runtime's plain values; object() is the root class of every object.
  static Class text();
  static Class number();
  static Class boolean();
  static Class list();
  static Class map();
  static Class function();
  static Class object();

  // A class made with of<T>(), by T or by its qualified name.
  static std::optional<Class> known(const std::type_info& type);
  static std::optional<Class> known(const std::string& name);

  const std::string& name() const { return name_; }
  bool isInstance(const Value& value) const { return test_ && test_(value); }
  bool canCreate() const { return static_cast<bool>(factory_); }
  // A new instance; none for a class that cannot be made so.
  Value create() const { return factory_ ? factory_() : Value(); }

 private:
  static void remember(const std::type_info& type, const Class& made);

  std::string name_;
  Test test_;
  Factory factory_;
};

}  // namespace game_engine::util
