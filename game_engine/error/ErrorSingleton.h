#pragma once

#include <typeinfo>

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// A singleton class was made outside its accessor.
class ErrorSingleton : public ErrorMessage {
 public:
  explicit ErrorSingleton(const std::type_info& type);
};

}  // namespace game_engine::error
