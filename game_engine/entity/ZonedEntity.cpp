#include "game_engine/entity/ZonedEntity.h"

#include "game_engine/event/ChildEvent.h"

namespace game_engine::entity {

void ZonedEntity::construct() {
  Entity::construct();
  // Held here and registered weakly: the subscription does not keep the entity alive.
  zoneQuery_ = runtime::events::Listener::bind(lifetime_, [this](runtime::events::Event& raised) {
    const auto* query = dynamic_cast<const event::ChildEvent*>(&raised);
    if (!query || !query->params || query->params->type != event::ChildEventParam::TYPE_QUERY ||
        !query->params->call_back) {
      return;
    }
    event::ChildEventParam answer(event::ChildEventParam::TYPE_ANSWER);
    answer.zone = game_zone;
    query->params->call_back(answer);
  });
  addEventListener(event::ChildEvent::CHILD, zoneQuery_, false, 0, true);
}

}  // namespace game_engine::entity
