// The boot manifest: any text gives a list of names, none of them longer than a line may be.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/system/Diagnostics.h"
#include "shell/boot/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runtime::system::Diagnostics::setRecorder([](const std::string&) {});
  const auto entries = shell::boot::GameConfig::parseEntries(
      std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string& entry : entries) {
    if (entry.size() > shell::boot::GameConfig::MAX_LINE_BYTES) std::abort();
  }
  runtime::system::Diagnostics::reset();
  return 0;
}
