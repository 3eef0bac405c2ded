#pragma once

#include <string>
#include <string_view>

#include "game_engine/error/ErrorPart.h"

namespace game_engine::error {

// Who is at fault: a label, a blank and a quoted name. (The class name has three r's, as the
// engine has always spelled it.)
class ErrrorPartSubject : public ErrorPart {
 public:
  ErrrorPartSubject(std::string_view label, std::string_view name);
};

}  // namespace game_engine::error
