// Properties texts with both separators the program uses, and the app settings' properties
// form. (Its values may hold "=", which a later reading turns into a blank, as the format has
// it, so the form is not expected to read back what it wrote.)

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzQuiet.h"
#include "resources/Properties.h"
#include "shell/settings/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = quietConsole();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string_view separator : {"=", " "}) {
    resources::Properties::readBytes(text, separator).toString();
  }
  shell::settings::GameInfo settings;
  settings.unserialize(text);
  settings.serialize();
  return 0;
}
