#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "shell/boot/qxsdk_GTMain.h"

namespace shell::boot {

// What the program calls to run the app: the translation table and the analytics endpoint set
// up from the install directory and the settings, then the entry object, made with the intro
// module's bytes and put on the stage.
class Launcher {
 public:
  Launcher() = delete;

  // The stage's size: the app's design size from the settings.
  static int stageWidth();
  static int stageHeight();
  static std::shared_ptr<qxsdk_GTMain> start(runtime::display::Stage& stage,
                                             std::span<const std::uint8_t> intro);
};

}  // namespace shell::boot
