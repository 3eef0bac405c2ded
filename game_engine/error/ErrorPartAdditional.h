#pragma once

#include <string>
#include <string_view>

#include "game_engine/error/ErrorPart.h"

namespace runtime::display {
class MovieClip;
}

namespace game_engine::error {

// A closing remark: a fixed text, or the frame a clip stands on.
class ErrorPartAdditional : public ErrorPart {
 public:
  static constexpr std::string_view INC_PARAMS = " that received incompatible parameters";
  static constexpr std::string_view CANNOT_DIRECTLY_INST =
      " and thus cannot be directly instantiated";
  static constexpr std::string_view INVALID_VALUE = " that has an invalid value";

  explicit ErrorPartAdditional(std::string_view info);
  // " on frame " and the clip's current frame number.
  explicit ErrorPartAdditional(const runtime::display::MovieClip& on_frame);
};

}  // namespace game_engine::error
