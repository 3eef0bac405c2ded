/*
 * Ties the class names in the demo's library to the C++ classes made for them, and installs the
 * demo's link service. Classes made without arguments are registered directly, while the screens
 * go into the registry as factories. It belongs before the library's symbols are made, which need
 * these names.
 */
#include "engine_demo/registerClasses.h"

#include "engine_demo/Dancer.h"
#include "engine_demo/DemoLinks.h"
#include "engine_demo/DemoSounds.h"
#include "engine_demo/DemoUnit.h"
#include "engine_demo/EngineDemoGame.h"
#include "engine_demo/StarItem.h"
#include "game_engine/core/EngineClasses.h"
#include "game_engine/core/LinkService.h"
#include "game_engine/item/BackButton.h"
#include "game_engine/item/LogoButton.h"
#include "game_engine/item/NextButton.h"
#include "game_engine/item/ReplayButton.h"
#include "runtime/module/ClassRegistry.h"

namespace engine_demo {

void registerClasses() {
  using game_engine::entity::Entity;
  game_engine::core::EngineClasses::registerAll();
  game_engine::util::Class::of<DemoUnit>();
  Entity::registerClass<EngineDemoGame>("EngineDemoGame");
  Entity::registerClass<Dancer>("Dancer");
  Entity::registerClass<StarItem>("StarItem");
  Entity::registerClass<DemoSounds>("DemoSounds");
  Entity::registerClass<game_engine::item::NextButton>("NextButton");
  Entity::registerClass<game_engine::item::BackButton>("BackButton");
  Entity::registerClass<game_engine::item::ReplayButton>("ReplayButton");
  Entity::registerClass<game_engine::item::LogoButton>("LogoButton");
  // The three screens, each with the screen after it and the transition it leaves by.
  auto& registry = runtime::module::ClassRegistry::instance();
  // One class serves all three names, so each factory supplies the constructor's arguments:
  // RehearsalUnit goes on to garden behind the veil, while CurtainCallUnit has an empty next
  // screen.
  registry.add("RehearsalUnit", [] { return Entity::make<DemoUnit>("garden", "veil"); });
  registry.add("GardenUnit", [] { return Entity::make<DemoUnit>("curtaincall", "curtain"); });
  registry.add("CurtainCallUnit", [] { return Entity::make<DemoUnit>("", "curtain"); });
  // In place of the game's, which main may have set before.
  game_engine::core::LinkService::setService(std::make_shared<DemoLinks>());
}

}  // namespace engine_demo
