#pragma once

#include <string>

#include "game_engine/entity/Entity.h"
#include "runtime/events/Lifetime.h"

namespace game_engine::entity {

// An entity with a game zone, which it answers to every zone query of a child inside it. The
// query goes on bubbling, so every zoned entity around the child answers, the innermost first.
class ZonedEntity : public Entity {
 public:
  // Unset unless a subclass sets it.
  std::string game_zone;

 protected:
  void construct() override;

 private:
  runtime::events::ListenerRef zoneQuery_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace game_engine::entity
