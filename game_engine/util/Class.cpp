/*
 * Builds the Class values for the runtime's plain kinds and keeps one process-wide table from C++
 * type to Class. The header's of<T>() fills that table through remember, and both known lookups
 * read it, so a type is found only after of<T>() has run for it.
 */
#include "game_engine/util/Class.h"

#include <map>

namespace game_engine::util {

namespace {

std::map<std::type_index, Class>& byType() {
  // Constructed on first use, so of<T>() also works during the static initialisation of other
  // files.
  static std::map<std::type_index, Class> classes;
  return classes;
}

}  // namespace

Class::Class(std::string name, Test test, Factory factory)
    : name_(std::move(name)), test_(std::move(test)), factory_(std::move(factory)) {}

Class Class::text() {
  return Class("String", [](const Value& value) { return value.isText(); });
}

Class Class::number() {
  return Class("Number", [](const Value& value) { return value.isNumeric(); });
}

Class Class::boolean() {
  return Class("Boolean", [](const Value& value) { return value.isBoolean(); });
}

Class Class::list() {
  return Class("Array", [](const Value& value) { return value.isList(); });
}

Class Class::map() {
  return Class("Object", [](const Value& value) { return value.isMap(); });
}

Class Class::function() {
  return Class("Function", [](const Value& value) { return value.isFunction(); });
}

Class Class::object() {
  return Class(ClassName::of(typeid(runtime::value::Object)),
               [](const Value& value) { return value.isObject(); });
}

void Class::remember(const std::type_info& type, const Class& made) {
  // Calling of<T>() again replaces the entry instead of adding a second.
  byType().insert_or_assign(std::type_index(type), made);
}

std::optional<Class> Class::known(const std::type_info& type) {
  const auto found = byType().find(std::type_index(type));
  if (found == byType().end()) return std::nullopt;
  return found->second;
}

std::optional<Class> Class::known(const std::string& name) {
  // The table is ordered by type, so a name needs a full scan.
  for (const auto& [type, made] : byType()) {
    if (made.name() == name) return made;
  }
  return std::nullopt;
}

}  // namespace game_engine::util
