#include "game_engine/error/ErrorPartAction.h"

namespace game_engine::error {

// Each piece brings its own leading blank: "has" with "a method" gives " has a method", and an
// empty complement adds nothing.
ErrorPartAction::ErrorPartAction(std::string_view verb, std::string_view comp)
    : verb_(verb), comp_(comp) {
  text_ = std::string(SEPARATOR) + verb_;
  if (!comp_.empty()) text_ += std::string(SEPARATOR) + comp_;
}

}  // namespace game_engine::error
