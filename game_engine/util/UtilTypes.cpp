/*
 * Finds the class a value belongs to, calls the function that goes with it, and creates instances
 * from a value or a name. checkType turns a value into an index, and applyFunc uses that index for
 * the functions and the extras, so the lists must run in parallel.
 */
#include "game_engine/util/ClassName.h"
#include "game_engine/util/Util.h"
#include "runtime/module/ClassRegistry.h"

// The toolbox's types and dispatch by type.
namespace game_engine::util {

int Util::checkType(const Value& value, const std::vector<Class>& classes) {
  // The first match wins, so a special class has to stand before a general one that also accepts
  // its instances.
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (classes[i].isInstance(value)) return static_cast<int>(i);
  }
  return -1;
}

void Util::applyFunc(const Value& value, const std::vector<Class>& classes,
                     const std::vector<Value>& functions, const Value& extra) {
  const int index = checkType(value, classes);
  if (index >= 0 && static_cast<std::size_t>(index) < functions.size() &&
      functions[static_cast<std::size_t>(index)].isFunction()) {
    const std::size_t i = static_cast<std::size_t>(index);
    // With extra [a, [b, c]], index 1 picks [b, c] and calls the function with value, b and c. An
    // index past the end takes the whole of extra. A falsy argument is left out.
    const Value argument =
        extra.isList() && extra.asList()->size() > i ? (*extra.asList())[i] : extra;
    std::vector<Value> arguments{value};
    if (argument.isList()) {
      arguments.insert(arguments.end(), argument.asList()->begin(), argument.asList()->end());
    } else if (argument.truthy()) {
      arguments.push_back(argument);
    }
    functions[i].call(arguments);
    return;
  }
  if (!value.isList()) return;
  // A copy: a function may change the list.
  const Value::List elements = *value.asList();
  // Nested lists are descended into the same way; an element that has no function and is no list
  // is skipped.
  for (const Value& element : elements) applyFunc(element, classes, functions, extra);
}

Class Util::getClass(const Value& value) {
  if (value.isObject()) {
    const runtime::value::Object& object = *value.asObject();
    if (auto known = Class::known(typeid(object))) return *known;
    const std::type_info& type = typeid(object);
    // Holding the type by reference is sound because type_info objects last until the program
    // ends. The comparison is exact, so instances of derived types don't match.
    return Class(ClassName::of(type), [&type](const Value& other) {
      if (!other.isObject()) return false;
      const runtime::value::Object& held = *other.asObject();
      return typeid(held) == type;
    });
  }
  for (Class plain : {Class::text(), Class::number(), Class::boolean(), Class::list(), Class::map(),
                      Class::function()}) {
    if (plain.isInstance(value)) return plain;
  }
  return Class("null", [](const Value& other) { return other.isNone(); });
}

Util::Value Util::sameInstance(const Value& value) { return getClass(value).create(); }

Util::Value Util::creatObjectByClassName(const std::string& name) {
  if (auto known = Class::known(name)) return known->create();
  runtime::module::ClassRegistry& registry = runtime::module::ClassRegistry::instance();
  if (!registry.contains(name)) return Value();
  return Value(registry.create(name, nullptr, nullptr));
}

}  // namespace game_engine::util
