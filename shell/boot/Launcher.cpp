#include "shell/boot/Launcher.h"

#include <charconv>

#include "resources/Locale.h"
#include "runtime/display/Stage.h"
#include "runtime/extensions/AnalyticsExtension.h"
#include "shell/settings/GameInfo.h"

namespace shell::boot {

namespace {

int sizeOf(const std::string& text, int fallback) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : fallback;
}

}  // namespace

int Launcher::stageWidth() { return sizeOf(settings::GameInfo::host().swfWidth, 800); }

int Launcher::stageHeight() { return sizeOf(settings::GameInfo::host().swfHeight, 600); }

std::shared_ptr<qxsdk_GTMain> Launcher::start(runtime::display::Stage& stage,
                                              std::span<const std::uint8_t> intro) {
  // The kit's texts in the device's language, from the table shipped beside the program.
  resources::Locale::initializeFromInstallDirectory();
  runtime::extensions::AnalyticsExtension::setEndpoint(
      settings::GameInfo::host().analyticsEndpoint);
  auto entry = std::make_shared<qxsdk_GTMain>(
      stage, std::make_shared<const runtime::module::Package::Bytes>(intro.begin(), intro.end()));
  stage.addChild(entry);
  return entry;
}

}  // namespace shell::boot
