// The cross-promotion reply: any text is either a sheet address on the web with its links, or
// nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzQuiet.h"
#include "kit/promotion/CrossPromotionConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = quietConsole();
  (void)quiet;
  using kit::promotion::CrossPromotionConfig;
  const auto reply = CrossPromotionConfig::readReply(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (reply && !CrossPromotionConfig::isWebAddress(reply->textureURL)) std::abort();
  return 0;
}
