#include "runtime/render/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace runtime::render {

namespace {

bool hasCacheFolder(FcConfig* config) {
  FcStrList* folders = FcConfigGetCacheDirs(config);
  if (folders == nullptr) return false;
  const bool any = FcStrListNext(folders) != nullptr;
  FcStrListDone(folders);
  return any;
}

void loadSystemConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return;
  // A null name is the file fontconfig itself reads: FONTCONFIG_FILE, or its fonts.conf.
  if (FcConfigParseAndLoad(config, nullptr, FcTrue) && hasCacheFolder(config) &&
      FcConfigBuildFonts(config)) {
    FcConfigSetCurrent(config);
  }
  // The current configuration holds a reference of its own.
  FcConfigDestroy(config);
}

}  // namespace

void FontConfiguration::load() {
  static std::once_flag once;
  std::call_once(once, loadSystemConfiguration);
}

}  // namespace runtime::render
