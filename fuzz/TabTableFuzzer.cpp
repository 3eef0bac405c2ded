// Tab-separated tables in every case folding, and the locale table built from one.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzQuiet.h"
#include "resources/Locale.h"
#include "resources/TabTxtPaser.h"
#include "runtime/services/ServicesContext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static is initialised on the first input only, so the sink is set once per process, before
  // anything is parsed.
  static const bool quiet = quietConsole();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string_view folding : {"", "lower", "upper"}) {
    resources::TabTxtPaser::parseFields(text, folding);
  }
  const auto freshTable = runtime::services::ServicesContext::fresh();
  resources::Locale::initialize(text, "en");
  resources::Locale::get("确定");
  resources::Locale::setLangCode("zh-cn");
  // The input also serves as a key, cut to its first 64 bytes; substr takes a shorter or empty
  // text whole.
  resources::Locale::get(text.substr(0, 64));
  return 0;
}
