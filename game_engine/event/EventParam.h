#pragma once

#include <string>

#include "runtime/value/Object.h"

namespace game_engine::event {

// The parameter an engine event carries; its type says which kind it is, subclasses add fields.
class EventParam : public runtime::value::Object {
 public:
  explicit EventParam(std::string type) : type(std::move(type)) {}

  std::string type;
};

}  // namespace game_engine::event
