// Driver scripts: any text is either a script or a DriverError naming the line.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/driver/DriverError.h"
#include "runtime/driver/DriverScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    runtime::driver::DriverScript::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  } catch (const runtime::driver::DriverError&) {
  }
  return 0;
}
