#include "game_engine/error/ErrorPart.h"

namespace game_engine::error {

// Marks inside the name are not escaped: a"b becomes "a"b".
std::string ErrorPart::quote(std::string_view name) {
  std::string quoted = "\"";
  quoted += name;
  quoted += '"';
  return quoted;
}

}  // namespace game_engine::error
