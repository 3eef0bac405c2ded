/*
 * Fills the sound loader's list with the demo's music, click and hover sounds, each paired with
 * its volume.
 */
#include "engine_demo/DemoSounds.h"

#include "runtime/module/ApplicationDomain.h"

namespace engine_demo {

void DemoSounds::construct() {
  SoundLoader::construct();
  const auto& domain = *runtime::module::ApplicationDomain::current();
  for (const auto& [name, volume] : {std::pair{MUSIC_NAME, MUSIC_VOLUME},
                                     {CLICK_NAME, CLICK_VOLUME},
                                     {HOVER_NAME, HOVER_VOLUME}}) {
    // A name the domain does not define is skipped, so the list may be shorter.
    if (domain.hasDefinition(name)) list.push_back({domain.sound(name), volume});
  }
}

}  // namespace engine_demo
