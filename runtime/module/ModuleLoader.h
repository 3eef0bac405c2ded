#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/module/Package.h"

namespace runtime::display {
class DisplayObject;
}

namespace runtime::module {

class Module;

// Loads a package from bytes on a later frame of the current frame loop, so a load never
// completes inside the call that starts it. On success the module's symbols join the domain,
// the root symbol (if any) is created as content(), marked as the root its clips reach, and
// "complete" is dispatched. A broken package dispatches "ioError" whose text names the package
// and the entry, and nothing joins the domain; a root whose construction throws fails the load
// the same way, after the symbols have joined.
class ModuleLoader : public events::EventDispatcher {
 public:
  explicit ModuleLoader(std::shared_ptr<ApplicationDomain> domain = ApplicationDomain::current());

  // A new load replaces one still in progress, which then never completes.
  void load(std::string name, std::shared_ptr<const Package::Bytes> bytes);
  void load(std::string name, std::vector<std::uint8_t> bytes);

  bool isLoading() const { return loading_; }
  const std::string& name() const { return name_; }
  const std::shared_ptr<ApplicationDomain>& domain() const { return domain_; }
  const std::shared_ptr<Module>& module() const { return module_; }
  const std::shared_ptr<display::DisplayObject>& content() const { return content_; }
  // Names the module defines that were already defined in the domain, and so kept theirs.
  const std::vector<std::string>& keptNames() const { return keptNames_; }
  // The text of the last failure; empty after a success.
  const std::string& error() const { return error_; }

 private:
  void finish(std::uint64_t generation, const std::shared_ptr<const Package::Bytes>& bytes);
  void fail(const std::string& text);

  std::shared_ptr<ApplicationDomain> domain_;
  std::string name_;
  bool loading_ = false;
  std::uint64_t generation_ = 0;
  std::shared_ptr<Module> module_;
  std::shared_ptr<display::DisplayObject> content_;
  std::vector<std::string> keptNames_;
  std::string error_;
};

}  // namespace runtime::module
