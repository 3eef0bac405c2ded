#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace runtime::display {
class DisplayObject;
class SymbolSource;
struct ClipSymbol;
}  // namespace runtime::display

namespace runtime::module {

// The program's classes by name. All code is linked into the executable; each part registers
// its classes once at start-up (a registration function per folder, called from main, since a
// static library drops an object file that nothing names). A symbol whose library entry names
// a class is made by that class's factory under a MovieClip::TimelineScope, so the clip it
// constructs takes the symbol's timeline with frame 1 built before the class's constructor
// body runs.
class ClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<display::DisplayObject>()>;

  // The program's registry.
  static ClassRegistry& instance();

  // Registers or replaces the factory of a class name.
  void add(const std::string& className, Factory factory);
  // A default-constructed T.
  template <typename T>
  void add(const std::string& className) {
    add(className, [] { return std::make_shared<T>(); });
  }
  bool remove(const std::string& className);
  bool contains(const std::string& className) const;

  // The class made with the timeline (which may be empty) and the source of the symbols it
  // places. Throws std::out_of_range for a class nobody registered.
  std::shared_ptr<display::DisplayObject> create(
      const std::string& className, std::shared_ptr<const display::ClipSymbol> timeline,
      std::shared_ptr<display::SymbolSource> source) const;

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace runtime::module
