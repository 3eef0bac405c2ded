#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace runtime::display {
class Stage;
}

namespace runtime::system {

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

// What the program can learn about the system it runs on. Every fact can be overridden (the
// command line's --os, --language, --screen) so that a run can pose as another device.
class RuntimeFacts {
 public:
  static constexpr std::string_view RUNTIME_VERSION = "1,0,0,0";
  static constexpr ScreenSize DEFAULT_SCREEN = {800, 600};
  // Beyond any real screen; the pictures of a larger one would cost gigabytes.
  static constexpr int MAX_SCREEN_SIDE = 8192;

  // The kernel's name and release, as in "Linux 6.1.0-28-amd64".
  static std::string os();
  // Whether os() names a phone system (Android or iOS), where the photo album and the native
  // alerts of the phone's kit exist.
  static bool isPhoneSystem();
  // "en", "zh-CN", "zh-TW", "fr", ...: from LC_ALL, LC_MESSAGES or LANG, "en" when unset.
  static std::string language();
  // The script of Chinese a language code asks for: traditional for Taiwan, Hong Kong, Macao and
  // "zh-Hant", simplified for any other Chinese, none for another language ("zh_TW" and "ZH-tw"
  // read alike).
  enum class ChineseScript { NONE, SIMPLIFIED, TRADITIONAL };
  static ChineseScript chineseScriptOf(std::string_view language);
  // The platform code of os(), a blank and the runtime's version: "LNX 1,0,0,0", and
  // "IOS 1,0,0,0" for a run posing as an iPhone.
  static std::string version();
  // The runtime's three-letter code of a system by its name: "AND" (Android), "IOS" (iOS,
  // iPhone OS), "WIN", "MAC" (macOS, Mac OS, Darwin), and "LNX" for any other.
  static std::string platformCodeOf(std::string_view os);
  // The device's screen in pixels: the override, else `ownSize`, the program's own design size,
  // which a desktop window shows undistorted.
  static ScreenSize screenSize(ScreenSize ownSize = DEFAULT_SCREEN);
  // Screen pixels per density-independent unit: the override, else what a device of the
  // screen's size has (densityOfScreen).
  static double density(ScreenSize ownSize = DEFAULT_SCREEN);
  // The density of the screen the stage's window shows: where the kit's overlays lay out.
  static double density(const display::Stage& stage);

  static void setOs(std::optional<std::string> os);
  static void setLanguage(std::optional<std::string> language);
  static void setVersion(std::optional<std::string> version);
  static void setScreenSize(std::optional<ScreenSize> size);
  static void setDensity(std::optional<double> density);
  static void clearOverrides();

  // The language code of a POSIX locale name ("zh_CN.UTF-8" gives "zh-CN").
  static std::string languageOfLocale(std::string_view locale);
  // "800x600" (or "800X600"); nullopt when malformed or not positive.
  static std::optional<ScreenSize> parseScreenSize(std::string_view text);
  // The density real devices of that screen have. Phones (the long side at least 1.65 times the
  // short one) come in the steps 1, 1.5, 2, 3 and 4, about 360 units across their short side;
  // tablets and desktop screens at 1 or 2 and more, about 768 units or more across it: 720x1280
  // and 2048x1536 are both 2, 800x600 and 1024x768 1, 2340x1080 3.
  static double densityOfScreen(ScreenSize screen);
  // A density from 0.5 to 8 ("2", "1.5"); nullopt otherwise.
  static std::optional<double> parseDensity(std::string_view text);
};

}  // namespace runtime::system
