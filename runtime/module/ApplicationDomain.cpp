/*
 * Resolves symbol names to the modules that define them, asking the parent domain before its own
 * map. Adding a module records only names that do not resolve yet. The lookups for display
 * objects, sounds and data go through require() and then ask the module found to produce the item.
 */
#include "runtime/module/ApplicationDomain.h"

#include <stdexcept>
#include <utility>

#include "runtime/module/Module.h"

namespace runtime::module {

ApplicationDomain::ApplicationDomain(std::shared_ptr<const ApplicationDomain> parent)
    : parent_(std::move(parent)) {}

// Made on first use and without a parent; every caller shares the same domain.
const std::shared_ptr<ApplicationDomain>& ApplicationDomain::current() {
  static const std::shared_ptr<ApplicationDomain> domain = std::make_shared<ApplicationDomain>();
  return domain;
}

// The first definition wins, so adding the same module twice returns all its names the second
// time. Each recorded name holds a shared pointer that keeps the module alive.
std::vector<std::string> ApplicationDomain::add(const std::shared_ptr<Module>& module) {
  std::vector<std::string> kept;
  for (const auto& [name, symbol] : module->library().symbols) {
    if (hasDefinition(name)) {
      kept.push_back(name);
    } else {
      definitions_.emplace(name, module);
    }
  }
  return kept;
}

bool ApplicationDomain::hasDefinition(const std::string& name) const {
  return definingModule(name) != nullptr;
}

// Recurses to the outermost domain first, so a name that a parent gains later hides the one
// already recorded here.
std::shared_ptr<Module> ApplicationDomain::definingModule(const std::string& name) const {
  if (parent_) {
    if (auto module = parent_->definingModule(name)) return module;
  }
  auto found = definitions_.find(name);
  return found == definitions_.end() ? nullptr : found->second;
}

std::vector<std::string> ApplicationDomain::definitionNames() const {
  std::vector<std::string> names =
      parent_ ? parent_->definitionNames() : std::vector<std::string>{};
  for (const auto& [name, module] : definitions_) {
    // Leaves out names hidden by such a later parent definition, which would otherwise be listed
    // twice.
    if (!parent_ || !parent_->hasDefinition(name)) names.push_back(name);
  }
  return names;
}

std::shared_ptr<Module> ApplicationDomain::require(const std::string& name) const {
  auto module = definingModule(name);
  if (!module) throw std::out_of_range("no definition named \"" + name + "\"");
  return module;
}

// Fails in two ways with the same exception type: the name is unknown, or it is known but its
// module makes no display object for it.
std::shared_ptr<display::DisplayObject> ApplicationDomain::create(const std::string& name) const {
  auto object = require(name)->createSymbol(name);
  if (!object) throw std::out_of_range("\"" + name + "\" is not a display symbol");
  return object;
}

std::shared_ptr<media::Sound> ApplicationDomain::sound(const std::string& name) const {
  auto sound = require(name)->sound(name);
  if (!sound) throw std::out_of_range("\"" + name + "\" is not a sound");
  return sound;
}

std::shared_ptr<const Package::Bytes> ApplicationDomain::data(const std::string& name) const {
  auto bytes = require(name)->data(name);
  if (!bytes) throw std::out_of_range("\"" + name + "\" is not a data symbol");
  return bytes;
}

}  // namespace runtime::module
