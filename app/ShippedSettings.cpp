/*
 * Overwrites two settings unconditionally, so values set earlier are lost.
 */
#include "app/ShippedSettings.h"

namespace app {

void ShippedSettings::apply(shell::settings::GameInfo& settings) {
  settings.scaleMode = "showAll";
  settings.parentalGate = "1";
}

}  // namespace app
