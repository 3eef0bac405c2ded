#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/display/GlowFilter.h"
#include "runtime/module/Symbol.h"

namespace runtime::module {

// The symbols of one package, as its library.json declares them.
struct Library {
  // The symbol whose instance is the module's content once it has loaded; may be empty.
  std::string root;
  std::map<std::string, Symbol> symbols;

  // A span whose instance starts hidden or filtered: the timeline places it under a name of
  // `placed` (one no symbol can have), and the module makes `symbol` with these settings.
  struct Placed {
    std::string symbol;
    bool visible;
    std::vector<display::GlowFilter> filters;
  };
  std::map<std::string, Placed> placed;

  // The symbol a timeline name stands for: itself, or the symbol of a placed span.
  const std::string& symbolOf(const std::string& timelineName) const;

  // The entries the symbols refer to, library.json excluded.
  std::set<std::string> assets() const;
};

}  // namespace runtime::module
