#pragma once

#include <string>

#include "game_engine/event/EventParam.h"

namespace game_engine::animation {

// What an animation's timeline reports: done, or a piece of information.
class AnimationEventParam : public event::EventParam {
 public:
  static constexpr const char* TYPE_INFO = "TYPE_INFO";

  explicit AnimationEventParam(std::string type, std::string info = {})
      : EventParam(std::move(type)), info(std::move(info)) {}

  std::string info;
};

}  // namespace game_engine::animation
