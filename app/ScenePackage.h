#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Stage.h"
#include "runtime/module/ModuleLoader.h"

namespace app {

// Loads a demo's package from the install directory and hands it over once loaded. A package
// that does not load ends the program with exit code 1 and the loader's reason.
class ScenePackage {
 public:
  using Start = std::function<void(runtime::display::Stage&, const runtime::module::ModuleLoader&)>;

  // The scene appears on a later frame; what this returns keeps the loading alive.
  static std::shared_ptr<runtime::module::ModuleLoader> load(runtime::display::Stage& stage,
                                                             const std::string& package,
                                                             double frameRate, Start start);
};

}  // namespace app
