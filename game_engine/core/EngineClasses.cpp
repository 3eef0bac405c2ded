/*
 * Runs util::Class::of once for each listed engine type, which is what makes a lookup by class
 * name work before the first object of that type exists. No object is created and no factory is
 * stored here. A new engine class that is looked up by name belongs in one of the two lists, or it
 * stays unknown until something else names it.
 */
#include "game_engine/core/EngineClasses.h"

#include "game_engine/animation/Animation.h"
#include "game_engine/animation/AnimationEventParam.h"
#include "game_engine/core/EngineGameInfo.h"
#include "game_engine/core/Logger.h"
#include "game_engine/core/PlatformInfo.h"
#include "game_engine/entity/Body.h"
#include "game_engine/entity/Entity.h"
#include "game_engine/entity/ZonedEntity.h"
#include "game_engine/event/ChildEventParam.h"
#include "game_engine/event/EventParam.h"
#include "game_engine/item/BackButton.h"
#include "game_engine/item/BaseButton.h"
#include "game_engine/item/EventArgument.h"
#include "game_engine/item/Item.h"
#include "game_engine/item/LogoButton.h"
#include "game_engine/item/MovieButton.h"
#include "game_engine/item/NextButton.h"
#include "game_engine/item/ReplayButton.h"
#include "game_engine/item/SmartButton.h"
#include "game_engine/sound/SoundLoader.h"
#include "game_engine/unit/GameData.h"
#include "game_engine/unit/GameEventParameter.h"
#include "game_engine/unit/GameEventTransitionParameter.h"
#include "game_engine/unit/GameEventUnitDoneParameter.h"
#include "game_engine/unit/GameEventUnitOutputParameter.h"
#include "game_engine/unit/Unit.h"
#include "game_engine/util/Class.h"

namespace game_engine::core {

namespace {

// The fold over the comma operator calls Class::of from left to right and drops the results:
// name<A, B>() runs of<A>(), then of<B>().
template <class... T>
void name() {
  (util::Class::of<T>(), ...);
}

}  // namespace

void EngineClasses::registerAll() {
  name<entity::Entity, entity::ZonedEntity, entity::Body, animation::Animation, item::Item,
       item::BaseButton, item::MovieButton, item::SmartButton, item::BackButton, item::NextButton,
       item::ReplayButton, item::LogoButton, unit::Unit, sound::SoundLoader>();
  // Splitting the types over two calls just groups them; one longer list would have the same
  // effect.
  name<event::EventParam, event::ChildEventParam, animation::AnimationEventParam,
       unit::GameEventParameter, unit::GameEventTransitionParameter,
       unit::GameEventUnitDoneParameter, unit::GameEventUnitOutputParameter, unit::GameData,
       item::EventArgument, EngineGameInfo, PlatformInfo, Logger>();
}

}  // namespace game_engine::core
