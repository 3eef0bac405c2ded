#pragma once

#include <memory>
#include <string>

#include "resources/Res.h"

namespace runtime::display {
class DisplayObject;
}
namespace runtime::module {
class Module;
class ModuleLoader;
}  // namespace runtime::module

namespace resources {

// A module: its bytes are loaded as a package into the program's application domain, and the
// handle completes once the module's symbols have joined it. A package that cannot be loaded
// never completes; its error goes to the uncaught-error notifications.
class LibRes : public Res {
 public:
  explicit LibRes(std::string path);
  ~LibRes() override;

  // The module's root object (null when the library names no root), its symbol name and the
  // module itself.
  std::shared_ptr<runtime::display::DisplayObject> content;
  std::string linkageClass;
  std::shared_ptr<runtime::module::Module> module;

 protected:
  void completeHandler(runtime::events::Event& event) override;
  // Work on data once the raw load has completed; ends in finishDecoding or failDecoding.
  virtual void decode();
  void finishDecoding();
  void failDecoding(const std::string& text);

 private:
  std::shared_ptr<runtime::module::ModuleLoader> decoder_;
  std::vector<runtime::events::ListenerRef> decoderListeners_;
};

}  // namespace resources
