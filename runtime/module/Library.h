#pragma once

#include <map>
#include <set>
#include <string>

#include "runtime/module/Symbol.h"

namespace runtime::module {

// The symbols of one package, as its library.json declares them.
struct Library {
  // The symbol whose instance is the module's content once it has loaded; may be empty.
  std::string root;
  std::map<std::string, Symbol> symbols;

  // The entries the symbols refer to, library.json excluded.
  std::set<std::string> assets() const;
};

}  // namespace runtime::module
