/*
 * Makes the game's classes known by name in three steps: the engine's names first, then the game's
 * own, then the registry entries that pair a text name with a way to make the object. The last
 * step hands Network to the engine's link slot, which stays empty until then as far as this
 * start-up is concerned.
 */
#include "game/registerClasses.h"

#include "game/BlushLook.h"
#include "game/FacebookLink.h"
#include "game/GameRoot.h"
#include "game/LevelButton.h"
#include "game/LevelLock.h"
#include "game/LogoLink.h"
#include "game/MoreGamesLink.h"
#include "game/Network.h"
#include "game/PaintLook.h"
#include "game/PortalLink.h"
#include "game/PreloaderLogo.h"
#include "game/PreloaderSection.h"
#include "game/SpeakerButton.h"
#include "game/StillClip.h"
#include "game/ThumbnailLink.h"
#include "game_engine/core/EngineClasses.h"
#include "game_engine/util/Class.h"
#include "runtime/module/ClassRegistry.h"

namespace game {

namespace {

// Known by their qualified names from start-up, with the engine's.
template <class... T>
void name() {
  (game_engine::util::Class::of<T>(), ...);
}

}  // namespace

void registerClasses() {
  game_engine::core::EngineClasses::registerAll();
  // Naming a class and adding it to the registry are separate steps: PortalLink is named in this
  // list and gets no entry below.
  name<GameRoot, LevelButton, LevelLock, StillClip, SpeakerButton, PaintLook, BlushLook, PortalLink,
       LogoLink, MoreGamesLink, ThumbnailLink, FacebookLink, PreloaderLogo, PreloaderSection>();
  auto& registry = runtime::module::ClassRegistry::instance();
  registry.add<GameRoot>("GameRoot");
  registry.add<LevelButton>("LevelButton");
  registry.add<LevelLock>("LevelLock");
  registry.add<StillClip>("StillClip");
  registry.add<SpeakerButton>("SpeakerButton");
  registry.add<PaintLook>("PaintLook");
  registry.add<BlushLook>("BlushLook");
  registry.add<LogoLink>("LogoLink");
  registry.add<MoreGamesLink>("MoreGamesLink");
  // Both entries share one C++ class, so each has its own factory to fix the number:
  // "ThumbnailLink2" runs create(2). The form that takes just a type has no place for that
  // argument.
  registry.add("ThumbnailLink1", [] { return ThumbnailLink::create(1); });
  registry.add("ThumbnailLink2", [] { return ThumbnailLink::create(2); });
  registry.add("FacebookLink", [] { return FacebookLink::create(); });
  registry.add<PreloaderLogo>("PreloaderLogo");
  registry.add<PreloaderSection>("PreloaderSection");
  // The engine's buttons reach the portal through the game's link service.
  game_engine::core::LinkService::setService(Network::singleton());
}

}  // namespace game
