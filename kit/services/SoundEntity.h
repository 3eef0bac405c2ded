#pragma once

#include <string>

namespace kit::services {

// A game entity that asks for sounds: how far it is from the hero and its kind.
class SoundEntity {
 public:
  virtual ~SoundEntity() = default;

  virtual double distanceToHero() const = 0;
  virtual std::string taxonomy() const = 0;
};

}  // namespace kit::services
