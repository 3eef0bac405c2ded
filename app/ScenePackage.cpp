/*
 * Loads one package and passes the stage and the loader to a callback when it completes. Trouble
 * takes one of two ways: a file that cannot be read throws at once from load, while a package that
 * fails later arrives as an event and ends the program with exit code 1. The stage must outlive
 * the loader, whose listener points to it.
 */
#include "app/ScenePackage.h"

#include <iostream>
#include <stdexcept>
#include <system_error>

#include "runtime/events/IOErrorEvent.h"
#include "runtime/system/Files.h"
#include "runtime/system/NativeApplication.h"

namespace app {

std::shared_ptr<runtime::module::ModuleLoader> ScenePackage::load(runtime::display::Stage& stage,
                                                                  const std::string& package,
                                                                  double frameRate, Start start) {
  using runtime::events::Event;
  stage.setFrameRate(frameRate);
  auto loader = std::make_shared<runtime::module::ModuleLoader>();
  runtime::display::Stage* target = &stage;
  // A plain pointer, because a loader that held a shared pointer to itself in its own listener
  // would never be freed.
  runtime::module::ModuleLoader* raw = loader.get();
  loader->addEventListener(
      Event::COMPLETE, [target, raw, start = std::move(start)](Event&) { start(*target, *raw); });
  loader->addEventListener(runtime::events::IOErrorEvent::IO_ERROR, [](Event& event) {
    std::cerr << "plumerina: " << static_cast<runtime::events::IOErrorEvent&>(event).text << '\n';
    runtime::system::NativeApplication::instance()->exit(1);
  });
  const auto file = runtime::system::Files::inInstallDirectory(package);
  try {
    const auto bytes = runtime::system::Files::read(file);
    loader->load(package, bytes.data());
  } catch (const std::system_error& e) {
    throw std::runtime_error("cannot read the demo package " + file.string() + ": " + e.what());
  }
  return loader;
}

}  // namespace app
