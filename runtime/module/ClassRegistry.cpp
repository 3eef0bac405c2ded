/*
 * Maps class names to factories and runs a factory with the symbol's timeline in force.
 */
#include "runtime/module/ClassRegistry.h"

#include <stdexcept>
#include <utility>

#include "runtime/display/MovieClip.h"

namespace runtime::module {

ClassRegistry& ClassRegistry::instance() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::add(const std::string& className, Factory factory) {
  // A second registration under the same name silently replaces the first.
  factories_[className] = std::move(factory);
}

bool ClassRegistry::remove(const std::string& className) { return factories_.erase(className) > 0; }

bool ClassRegistry::contains(const std::string& className) const {
  return factories_.contains(className);
}

std::shared_ptr<display::DisplayObject> ClassRegistry::create(
    const std::string& className, std::shared_ptr<const display::ClipSymbol> timeline,
    std::shared_ptr<display::SymbolSource> source) const {
  auto found = factories_.find(className);
  if (found == factories_.end())
    throw std::out_of_range("no class registered as \"" + className + "\"");
  // The scope has to stay alive while the factory runs, since the clip picks up its timeline
  // during construction. It ends on return, also when the factory throws.
  display::MovieClip::TimelineScope scope(std::move(timeline), std::move(source));
  return found->second();
}

}  // namespace runtime::module
