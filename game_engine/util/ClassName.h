#pragma once

#include <string>
#include <typeinfo>

namespace runtime::value {
class Object;
}

namespace game_engine::util {

// The qualified name of a class as the engine's messages show it: its namespaces and its name,
// "game_engine::core::Logger".
class ClassName {
 public:
  ClassName() = delete;

  static std::string of(const std::type_info& type);
  // The object's own (most derived) class.
  static std::string of(const runtime::value::Object& object);
};

}  // namespace game_engine::util
