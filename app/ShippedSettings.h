#pragma once

#include "shell/settings/GameInfo.h"

namespace app {

// The settings the game ships with where they differ from the kit's defaults: its 800 x 600
// design shown whole and undistorted on any screen ("showAll"), and a grown-up's question before
// anything that leaves the app. A run's --setting options apply after them.
class ShippedSettings {
 public:
  ShippedSettings() = delete;

  static void apply(shell::settings::GameInfo& settings);
};

}  // namespace app
