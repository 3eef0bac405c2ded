// The ad configuration reply as its kind reads it when its load completes: any bytes either
// become the configuration's value or leave the handle waiting, never anything worse.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzQuiet.h"
#include "kit/ads/AdConfig.h"
#include "runtime/events/Event.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = quietConsole();
  (void)quiet;
  static runtime::system::Clock clock(runtime::system::Clock::Kind::MANUAL);
  static runtime::system::FrameLoop loop(clock);
  loop.makeCurrent();
  auto config = std::make_shared<kit::ads::AdConfig>("217");
  config->data =
      runtime::value::ByteArray(std::string_view(reinterpret_cast<const char*>(data), size));
  runtime::events::Event complete(runtime::events::Event::COMPLETE);
  config->dispatchEvent(complete);
  loop.advanceMs(kit::ads::AdConfig::COMPLETE_DELAY_MS + 100);
  return 0;
}
