/*
 * Turns package bytes into a module and its root instance in a timer callback queued by load().
 * load() clears the previous result and queues finish(), which opens the package, adds it to the
 * domain and builds the root, then ends in a complete or an ioError event. A generation counter
 * ties each queued finish() to the load() that queued it.
 */
#include "runtime/module/ModuleLoader.h"

#include <exception>
#include <utility>

#include "runtime/display/DisplayObject.h"
#include "runtime/events/Event.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/module/Module.h"
#include "runtime/module/PackageError.h"
#include "runtime/system/FrameLoop.h"

namespace runtime::module {

ModuleLoader::ModuleLoader(std::shared_ptr<ApplicationDomain> domain)
    : domain_(std::move(domain)) {}

void ModuleLoader::load(std::string name, std::vector<std::uint8_t> bytes) {
  load(std::move(name), std::make_shared<const Package::Bytes>(std::move(bytes)));
}

void ModuleLoader::load(std::string name, std::shared_ptr<const Package::Bytes> bytes) {
  name_ = std::move(name);
  loading_ = true;
  module_.reset();
  content_.reset();
  keptNames_.clear();
  error_.clear();
  std::uint64_t generation = ++generation_;
  // The queued call holds no ownership, so a loader released before its turn is destroyed and the
  // call does nothing. shared_from_this() needs the loader to be owned by a shared_ptr already.
  std::weak_ptr<EventDispatcher> weak = shared_from_this();
  system::FrameLoop::current().timers().callLater([weak, generation, bytes] {
    if (auto self = weak.lock()) static_cast<ModuleLoader&>(*self).finish(generation, bytes);
  });
}

void ModuleLoader::finish(std::uint64_t generation,
                          const std::shared_ptr<const Package::Bytes>& bytes) {
  // After two load() calls on a new loader generation_ is 2, so the call queued with 1 stops here
  // and leaves the newer load's state alone.
  if (generation != generation_) return;
  std::shared_ptr<Module> module;
  try {
    module = Module::open(name_, *bytes);
  } catch (const PackageError& error) {
    fail(error.what());
    return;
  } catch (const std::exception& error) {
    // Anything else (memory, say) fails the load too, rather than leave it pending for ever.
    fail(PackageError(name_, "", error.what()).what());
    return;
  }
  keptNames_ = domain_->add(module);
  module_ = module;
  if (!module->library().root.empty()) {
    try {
      content_ = module->createSymbol(module->library().root);
      content_->setRootMarker(true);
    } catch (const std::exception& error) {
      fail(PackageError(
               name_, "",
               "cannot create the root symbol \"" + module->library().root + "\": " + error.what())
               .what());
      return;
    }
  }
  // Cleared before the event, so a listener that calls load() again keeps the state it sets.
  loading_ = false;
  dispatchEvent(events::Event(events::Event::COMPLETE));
}

void ModuleLoader::fail(const std::string& text) {
  loading_ = false;
  module_.reset();
  content_.reset();
  error_ = text;
  dispatchEvent(events::IOErrorEvent(events::IOErrorEvent::IO_ERROR, false, false, text));
}

}  // namespace runtime::module
