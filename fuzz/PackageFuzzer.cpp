// The package loader: any bytes either load as a module, whose display symbols can all be made,
// or fail with a PackageError; anything else (a crash, a sanitizer report, another exception)
// is a fault.

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/module/Module.h"
#include "runtime/module/PackageError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<runtime::module::Module> module;
  try {
    module = runtime::module::Module::open("fuzz.pkg", std::span(data, size));
  } catch (const runtime::module::PackageError&) {
    return 0;
  }
  for (const auto& [name, symbol] : module->library().symbols) module->createSymbol(name);
  return 0;
}
