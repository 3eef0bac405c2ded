#pragma once

#include <memory>
#include <string>

namespace runtime::display {

class DisplayObject;

// Makes the instances a clip's timeline places, by symbol name (a loaded
// library implements it).
class SymbolSource {
 public:
  virtual ~SymbolSource();

  // A new instance of the named symbol, or null when there is no such symbol.
  virtual std::shared_ptr<DisplayObject> createSymbol(const std::string& name) = 0;
};

}  // namespace runtime::display
