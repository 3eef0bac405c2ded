/*
 * Defines the event that carries done and info marks from a timeline to the animations listening
 * for them. Parameters are optional, so a receiver has to test the pointer before reading the
 * text.
 */
#pragma once

#include <memory>
#include <string>

#include "game_engine/animation/AnimationEventParam.h"
#include "runtime/events/Event.h"

namespace game_engine::animation {

// Raised by an animation's timeline frames, bubbling up to the animations around it.
class AnimationEvent : public runtime::events::Event {
 public:
  static constexpr const char* ANIMATION_DONE = "EVENT_ANIMATION_DONE";
  static constexpr const char* ANIMATION_INFO = "EVENT_ANIMATION_INFO";

  explicit AnimationEvent(std::string type, std::shared_ptr<AnimationEventParam> params = nullptr,
                          bool bubbles = true, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), params(std::move(params)) {}

  // The copy shares the parameter object, so a text changed through one event shows in the other.
  std::shared_ptr<runtime::events::Event> clone() const override {
    return std::make_shared<AnimationEvent>(*this);
  }

  std::shared_ptr<AnimationEventParam> params;
};

}  // namespace game_engine::animation
