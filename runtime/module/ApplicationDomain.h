#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/module/Package.h"

namespace runtime::display {
class DisplayObject;
}
namespace runtime::media {
class Sound;
}

namespace runtime::module {

class Module;

// The symbols in effect by name. Loading a module adds its symbols; where a name is already
// defined here or in a parent domain, the definition already in effect stays. A child domain
// sees its parents' definitions first.
class ApplicationDomain {
 public:
  explicit ApplicationDomain(std::shared_ptr<const ApplicationDomain> parent = nullptr);

  // The program's own domain, which modules join unless they are given another.
  static const std::shared_ptr<ApplicationDomain>& current();

  const std::shared_ptr<const ApplicationDomain>& parent() const { return parent_; }

  // Adds the module's symbols; returns the names that were already defined and so stay as
  // they were.
  std::vector<std::string> add(const std::shared_ptr<Module>& module);

  bool hasDefinition(const std::string& name) const;
  // The module whose definition of the name is in effect, or null.
  std::shared_ptr<Module> definingModule(const std::string& name) const;
  std::vector<std::string> definitionNames() const;

  // An instance of a display symbol; throws std::out_of_range for a name not defined as one.
  std::shared_ptr<display::DisplayObject> create(const std::string& name) const;
  // A sound symbol; throws std::out_of_range for a name not defined as one.
  std::shared_ptr<media::Sound> sound(const std::string& name) const;
  // The bytes of a data symbol (a nested package, say); throws std::out_of_range likewise.
  std::shared_ptr<const Package::Bytes> data(const std::string& name) const;

 private:
  std::shared_ptr<Module> require(const std::string& name) const;

  std::shared_ptr<const ApplicationDomain> parent_;
  std::map<std::string, std::shared_ptr<Module>> definitions_;
};

}  // namespace runtime::module
