// The launch report's reply: a text that acknowledges the report when it reads as a number
// above 0; reading it never fails.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "resources/StringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double number = 0;
  if (resources::StringUtil::readNumber(std::string_view(reinterpret_cast<const char*>(data), size),
                                        number) &&
      std::isnan(number)) {
    std::abort();
  }
  return 0;
}
