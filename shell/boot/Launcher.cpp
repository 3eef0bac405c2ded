#include "shell/boot/Launcher.h"

#include "resources/Locale.h"
#include "runtime/display/Stage.h"
#include "runtime/extensions/AnalyticsExtension.h"
#include "runtime/system/RuntimeFacts.h"
#include "runtime/value/parseInteger.h"
#include "shell/settings/GameInfo.h"

namespace shell::boot {

namespace {

// Takes positive whole numbers only: "1024" gives 1024, while "0", "-5" or text that is no number
// gives the fallback.
int sizeOf(const std::string& text, int fallback) {
  const std::optional<int> value = runtime::value::parseInteger(text);
  return value && *value > 0 ? *value : fallback;
}

}  // namespace

int Launcher::stageWidth() { return sizeOf(settings::GameInfo::host().swfWidth, 800); }

int Launcher::stageHeight() { return sizeOf(settings::GameInfo::host().swfHeight, 600); }

std::shared_ptr<qxsdk_GTMain> Launcher::start(runtime::display::Stage& stage,
                                              std::span<const std::uint8_t> intro) {
  // The kit's texts in the device's language, from the table shipped beside the program. The
  // table's own choice gives every language but simplified Chinese English; the shipped table
  // also holds traditional Chinese, which a zh-TW device is given by its column.
  resources::Locale::initializeFromInstallDirectory();
  if (runtime::system::RuntimeFacts::chineseScriptOf(runtime::system::RuntimeFacts::language()) ==
      runtime::system::RuntimeFacts::ChineseScript::TRADITIONAL)
    resources::Locale::setLangCode("zh-tw");
  runtime::extensions::AnalyticsExtension::setEndpoint(
      settings::GameInfo::host().analyticsEndpoint);
  auto entry = std::make_shared<qxsdk_GTMain>(
      stage, std::make_shared<const runtime::module::Package::Bytes>(intro.begin(), intro.end()));
  stage.addChild(entry);
  return entry;
}

}  // namespace shell::boot
