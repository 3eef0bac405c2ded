// library.json reader: any text either reads or fails with a PackageError; anything else (a
// crash, a sanitizer report, another exception) is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/module/LibraryReader.h"
#include "runtime/module/PackageError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    runtime::module::LibraryReader::read(
        "fuzz.pkg", std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const runtime::module::PackageError&) {
  }
  return 0;
}
