#pragma once

#include <memory>
#include <string>

#include "kit/services/SoundEntity.h"

namespace kit::services {

// An entity's request for the sound of one event type ("step", "attack", ...).
struct SoundRequest {
  std::shared_ptr<const SoundEntity> entity;
  std::string type;
};

}  // namespace kit::services
