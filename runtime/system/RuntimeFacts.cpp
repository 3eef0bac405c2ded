/*
 * Answers what system, language, version, screen and pixel density the program runs with. A value
 * set through a setter wins; otherwise the answer comes from uname, the locale variables or the
 * size the caller passes in. Facts build on one another: an overridden system also changes
 * isPhoneSystem() and the default version, and an overridden screen changes the computed density.
 * The overrides are shared by the whole process and stay until they are set again or cleared.
 */
#include "runtime/system/RuntimeFacts.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "runtime/display/Stage.h"
#include "runtime/value/parseInteger.h"

namespace runtime::system {

namespace {

struct Overrides {
  std::optional<std::string> os;
  std::optional<std::string> language;
  std::optional<std::string> version;
  std::optional<ScreenSize> screen;
  std::optional<double> density;
};

Overrides& overrides() {
  static Overrides values;
  return values;
}

// Changes ASCII letters only, whatever the C locale; other bytes, such as those of UTF-8 text,
// pass through.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::optional<int> positive(std::string_view text) {
  const std::optional<int> value = value::parseInteger(text);
  return value && *value > 0 ? value : std::nullopt;
}

}  // namespace

std::string RuntimeFacts::os() {
  if (overrides().os) {
    return *overrides().os;
  }
  utsname name{};
  if (uname(&name) != 0) {
    return "Linux";
  }
  return std::string(name.sysname) + " " + name.release;
}

bool RuntimeFacts::isPhoneSystem() {
  const std::string code = platformCodeOf(os());
  return code == "AND" || code == "IOS";
}

// Looks for the names anywhere in the text, ignoring case, and the first match wins: "iPhone OS
// 17" gives IOS. A system that matches nothing counts as LNX.
std::string RuntimeFacts::platformCodeOf(std::string_view os) {
  std::string name;
  for (char c : os) name += lower(c);
  const auto names = [&name](std::initializer_list<std::string_view> systems) {
    return std::any_of(systems.begin(), systems.end(), [&name](std::string_view system) {
      return name.find(system) != std::string::npos;
    });
  };
  if (names({"android"})) return "AND";
  if (names({"ios", "iphone"})) return "IOS";
  // Before "win", which "Darwin" holds.
  if (names({"mac", "darwin"})) return "MAC";
  if (names({"win"})) return "WIN";
  return "LNX";
}

std::string RuntimeFacts::language() {
  if (overrides().language) {
    return *overrides().language;
  }
  // POSIX precedence: LC_ALL over LC_MESSAGES over LANG.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (value != nullptr && value[0] != '\0') {
      return languageOfLocale(value);
    }
  }
  return "en";
}

std::string RuntimeFacts::version() {
  if (overrides().version) {
    return *overrides().version;
  }
  return platformCodeOf(os()) + " " + std::string(RUNTIME_VERSION);
}

ScreenSize RuntimeFacts::screenSize(ScreenSize ownSize) {
  return overrides().screen.value_or(ownSize);
}

double RuntimeFacts::density(ScreenSize ownSize) {
  // An overridden density is taken as it is; a computed one uses the overridden screen, if there
  // is one, rather than the caller's size.
  return overrides().density.value_or(densityOfScreen(screenSize(ownSize)));
}

double RuntimeFacts::density(const display::Stage& stage) {
  return density(ScreenSize{stage.windowWidth(), stage.windowHeight()});
}

void RuntimeFacts::setOs(std::optional<std::string> os) { overrides().os = std::move(os); }

void RuntimeFacts::setLanguage(std::optional<std::string> language) {
  overrides().language = std::move(language);
}

void RuntimeFacts::setVersion(std::optional<std::string> version) {
  overrides().version = std::move(version);
}

void RuntimeFacts::setScreenSize(std::optional<ScreenSize> size) { overrides().screen = size; }

void RuntimeFacts::setDensity(std::optional<double> density) { overrides().density = density; }

void RuntimeFacts::clearOverrides() { overrides() = Overrides{}; }

// Accepts both separators and any case: "zh_TW" becomes "zh-tw" and is traditional, while "zh" and
// "zh-Hans" are simplified. The hyphen in the test keeps out longer codes such as "zha".
RuntimeFacts::ChineseScript RuntimeFacts::chineseScriptOf(std::string_view language) {
  std::string code;
  for (char c : language) code += c == '_' ? '-' : lower(c);
  if (code != "zh" && !code.starts_with("zh-")) return ChineseScript::NONE;
  for (std::string_view traditional : {"zh-tw", "zh-hk", "zh-mo", "zh-hant"}) {
    // A prefix test, so that tags with more parts, such as "zh-hant-hk", match too.
    if (code.starts_with(traditional)) return ChineseScript::TRADITIONAL;
  }
  return ChineseScript::SIMPLIFIED;
}

// Cuts codeset and modifier first, then splits off the territory: "de_AT.UTF-8" gives "de",
// "zh_HK.UTF-8" gives "zh-TW" and a bare "zh" gives "zh-CN".
std::string RuntimeFacts::languageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::size_t end = locale.find_first_of(".@");
  std::string_view name = locale.substr(0, end);
  std::size_t separator = name.find_first_of("_-");
  std::string_view code = name.substr(0, separator);
  std::string_view territory =
      separator == std::string_view::npos ? std::string_view{} : name.substr(separator + 1);
  // Compared after the cut, so "C.UTF-8" also ends up as English.
  if (code.empty() || code == "C" || code == "POSIX") {
    return "en";
  }
  std::string result;
  for (char c : code) {
    result += lower(c);
  }
  // Chinese is the one language told apart by region: traditional or simplified script.
  if (result == "zh") {
    std::string region;
    for (char c : territory) {
      region += upper(c);
    }
    bool traditional = region == "TW" || region == "HK" || region == "MO";
    result += traditional ? "-TW" : "-CN";
  }
  return result;
}

// Splits at the first x of either case: "1280x720" gives 1280 by 720. Both sides must be positive.
std::optional<ScreenSize> RuntimeFacts::parseScreenSize(std::string_view text) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) {
    return std::nullopt;
  }
  std::optional<int> width = positive(text.substr(0, x));
  std::optional<int> height = positive(text.substr(x + 1));
  if (!width || !height) {
    return std::nullopt;
  }
  return ScreenSize{*width, *height};
}

// Works the same in portrait and landscape. A long screen such as 1080 by 2340 (ratio 2.17) gets
// the step nearest to 1080 / 360, which is 3; a squarer one such as 2048 by 1536 gets the whole
// part of 1536 / 720, which is 2.
double RuntimeFacts::densityOfScreen(ScreenSize screen) {
  // At least 1, so that the ratio never divides by zero.
  const double shortSide = std::max(1, std::min(screen.width, screen.height));
  const double longSide = std::max(screen.width, screen.height);
  if (longSide / shortSide >= 1.65) {
    constexpr double STEPS[] = {1, 1.5, 2, 3, 4};
    const double wanted = shortSide / 360;
    // On a tie the lower step wins, as min_element keeps the first: a short side of 450 wants 1.25
    // and gets 1.
    return *std::min_element(std::begin(STEPS), std::end(STEPS), [wanted](double a, double b) {
      return std::abs(a - wanted) < std::abs(b - wanted);
    });
  }
  return std::max(1.0, std::floor(shortSide / 720));
}

std::optional<double> RuntimeFacts::parseDensity(std::string_view text) {
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string whole(text);
  char* end = nullptr;
  const double value = std::strtod(whole.c_str(), &end);
  // The number must fill the whole text, so "2x" is refused. The range test is written negated so
  // that NaN, which fails every comparison, is refused as well.
  if (whole.empty() || end != whole.c_str() + whole.size() || !(value >= 0.5 && value <= 8)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace runtime::system
