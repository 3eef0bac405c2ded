#pragma once

#include <typeinfo>

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// A class that is only a base was made directly.
class ErrorAbstractClass : public ErrorMessage {
 public:
  explicit ErrorAbstractClass(const std::type_info& type);
};

}  // namespace game_engine::error
