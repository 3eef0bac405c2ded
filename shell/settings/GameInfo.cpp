/*
 * Holds the settings as texts and moves them between built-in defaults, the environment, a
 * properties text and changes to single keys. The constructor picks the defaults by copy, and
 * host() builds the one shared instance on first use. unserialize and set go through the same two
 * key tables and so know the same keys, while serialize lists its lines by hand. Values are stored
 * as given: valueProblem is a separate check that neither of them calls.
 */
#include "shell/settings/GameInfo.h"

#include <cstdlib>
#include <vector>

#include "resources/Locale.h"
#include "resources/Properties.h"
#include "resources/StringUtil.h"
#include "runtime/display/Stage.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/settings/SystemUtil.h"

namespace shell::settings {

using resources::StringUtil;

namespace {

constexpr std::string_view PRODUCT_TITLE = "芭蕾化妆换装";

// Keys of the properties form read as they are: a missing key leaves the field without a value.
struct Taken {
  std::string_view key;
  std::optional<std::string> GameInfo::*field;
};

// Keys whose fields keep their value when the key is missing.
struct Kept {
  std::string_view key;
  std::string GameInfo::*field;
};

// A new setting needs a row in one of the two tables to be readable, and a line in serialize to be
// written. scaleMode has no row because only the host's copy accepts it.
constexpr Taken TAKEN[] = {
    {"app_id", &GameInfo::app_id},
    {"name@zh-TW", &GameInfo::name_zh_TW},
    {"name@zh-CN", &GameInfo::name_zh_CN},
    {"name@en", &GameInfo::name_en},
    {"aspectRatio", &GameInfo::aspectRatio},
    {"managed_id_tavo", &GameInfo::managedID_tavo},
    {"managed_id_quilo", &GameInfo::managedID_quilo},
    {"version", &GameInfo::version},
};

constexpr Kept KEPT[] = {
    {"publish_channel", &GameInfo::pubChannel},
    {"ad_provider", &GameInfo::AD_provider},
    {"ad_id", &GameInfo::AD_ID},
    {"width", &GameInfo::swfWidth},
    {"height", &GameInfo::swfHeight},
    {"adPosition", &GameInfo::adPosition},
    {"joypad_enabled", &GameInfo::joyPadEnabled},
    {"joypad_map", &GameInfo::joyPadSettings},
    {"child_directed", &GameInfo::childDirected},
    {"max_ad_content_rating", &GameInfo::maxAdContentRating},
    {"parental_gate", &GameInfo::parentalGate},
    {"voice", &GameInfo::voice},
};

// Checks characters only, not whether the host or port makes sense. A "/" is refused, which is
// what keeps paths out of the publisher's address, and a leading ":" would mean a port without a
// host.
bool isValidAuthority(std::string_view authority) {
  if (authority.empty()) return false;
  for (char c : authority) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    if (!allowed) return false;
  }
  return authority.front() != ':';
}

}  // namespace

GameInfo::GameInfo(Copy copy) : copy_(copy) {
  // Fields not set here keep the initial values from the class, so the content's copy starts with
  // empty joyPadSettings and no scaleMode.
  if (copy == Copy::HOST) {
    app_id = "com.quilo.plumerina";
    name_zh_TW = name_zh_CN = name_en = std::string(PRODUCT_TITLE);
    managedID_tavo = "216";
    managedID_quilo = "217";
    version = "1.0.2";
    swfWidth = "800";
    swfHeight = "600";
    joyPadEnabled = "0";
    joyPadSettings = "W,S,A,D,K,J,U,I,ENTER,SPACE";
    scaleMode = "exactFit";
  } else {
    app_id = "xxx.xxx.xxx";
    name_zh_TW = name_zh_CN = "囧";
    name_en = "jiong";
    managedID_tavo = "100";
    managedID_quilo = "217";
    version = "1.0.1";
    swfWidth = "480";
    swfHeight = "800";
    joyPadEnabled = "1";
  }
  aspectRatio = "portrait";
  AD_ID = "3f9c2a7d5b8e41c6a0d2e7f4b1c9a853";
}

GameInfo& GameInfo::host() {
  // The lambda runs once, on the first call, so later changes to the environment variables have no
  // effect. It must not call setDebug on the new object, which would enter host() again while its
  // static is still being initialised.
  static GameInfo info = [] {
    GameInfo made(Copy::HOST);
    if (const char* address = std::getenv(PUBLISHER_ENVIRONMENT.data())) {
      // The result can be ignored because a refused address leaves the default publisher in place.
      made.setPublisherBase(address);
    }
    if (const char* endpoint = std::getenv(ANALYTICS_ENVIRONMENT.data())) {
      made.analyticsEndpoint = endpoint;
    }
    return made;
  }();
  return info;
}

void GameInfo::setDebug(bool on) {
  debug_ = on;
  // The Locale switch is shared by the whole program, so the content's copy must not touch it.
  if (this == &host()) resources::Locale::setDebug(on);
}

bool GameInfo::setPublisherBase(std::string_view address) {
  std::string_view rest = address;
  // Just one "/" is dropped; a second one stays and fails the authority check.
  if (rest.ends_with('/')) rest.remove_suffix(1);
  for (std::string_view scheme : {"http://", "https://"}) {
    if (rest.starts_with(scheme) && isValidAuthority(rest.substr(scheme.size()))) {
      publisherBase = std::string(rest);
      return true;
    }
  }
  return false;
}

bool GameInfo::inChina() const {
  if (copy_ == Copy::HOST) return SystemUtil::isCN();
  return runtime::system::RuntimeFacts::language() == "zh-CN";
}

std::optional<std::string> GameInfo::managedID() const {
  return inChina() ? managedID_tavo : managedID_quilo;
}

std::optional<std::string> GameInfo::file_name() const {
  if (!app_id) return std::nullopt;
  size_t dot = app_id->rfind('.');
  // "com.quilo.plumerina" gives "plumerina"; an id without a dot is returned whole, and one ending
  // in a dot gives an empty text.
  return dot == std::string::npos ? *app_id : app_id->substr(dot + 1);
}

// Without a "-", find returns npos and substr takes the whole text.
std::string GameInfo::bannerV() const { return adPosition.substr(0, adPosition.find('-')); }

std::optional<std::string> GameInfo::bannerH() const {
  size_t first = adPosition.find('-');
  if (first == std::string::npos) return std::nullopt;
  size_t second = adPosition.find('-', first + 1);
  // For "TOP-CENTER" first is 3 and there is no second "-", so npos as the length takes the rest,
  // "CENTER". For "A-B-C" the positions are 1 and 3, the length is 1 and the result is "B".
  return adPosition.substr(first + 1, second == std::string::npos ? second : second - first - 1);
}

bool GameInfo::bannerAvaliable() const { return adPosition != "NONE-NONE"; }

void GameInfo::setGameName(std::string_view text) {
  size_t start = 0;
  // With "<=" an empty text or a final CR gives one last empty line, whose empty key matches
  // nothing. The loop then ends because start becomes size + 1.
  while (start <= text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    size_t colon = line.find(':');
    // A line without a colon is all key with an empty value, so "en" alone empties the English
    // name.
    std::string key = StringUtil::toLower(StringUtil::trim(line.substr(0, colon)));
    std::string value;
    if (colon != std::string_view::npos) {
      std::string_view after = line.substr(colon + 1);
      // The value stops at a second colon: "en:A:B" gives "A".
      value = StringUtil::trim(after.substr(0, after.find(':')));
    }
    if (key.starts_with("en")) {
      name_en = value;
    } else if (key == "zh-cn") {
      name_zh_CN = value;
    } else if (key == "zh-tw") {
      name_zh_TW = value;
    } else if (key == "cn") {
      name_zh_CN = name_zh_TW = value;
    }
    start = end + 1;
  }
}

std::string GameInfo::getGameName() const {
  return StringUtil::substitute(
      "en:{0}\rzh-CN:{1}\rzh-TW:{2}",
      {name_en.value_or(""), name_zh_CN.value_or(""), name_zh_TW.value_or("")});
}

void GameInfo::unserialize(std::string_view bytes) {
  resources::Properties read = resources::Properties::readBytes(bytes, "=");
  // Assigned even when the key is missing, so reading a partial text clears these fields instead
  // of merging into them.
  for (const Taken& taken : TAKEN) this->*taken.field = read.get(taken.key);
  for (const Kept& kept : KEPT) {
    if (auto value = read.get(kept.key)) this->*kept.field = *value;
  }
  if (copy_ == Copy::HOST) {
    if (auto value = read.get("scaleMode")) scaleMode = *value;
  }
}

// file_name is refused here although serialize writes it, since it is derived from app_id.
bool GameInfo::set(std::string_view key, const std::string& value) {
  for (const Taken& taken : TAKEN) {
    if (taken.key == key) {
      this->*taken.field = value;
      return true;
    }
  }
  for (const Kept& kept : KEPT) {
    if (kept.key == key) {
      this->*kept.field = value;
      return true;
    }
  }
  if (copy_ == Copy::HOST && key == "scaleMode") {
    scaleMode = value;
    return true;
  }
  return false;
}

std::optional<std::string> GameInfo::valueProblem(std::string_view key,
                                                  std::string_view value) const {
  struct Choices {
    std::string_view key;
    std::vector<std::string_view> values;
  };
  const Choices choices[] = {
      {"joypad_enabled", {"0", "1"}},
      {"child_directed", {"0", "1"}},
      {"parental_gate", {"0", "1"}},
      {"max_ad_content_rating", {"G", "PG", "T", "MA"}},
      {"scaleMode",
       {runtime::display::Stage::EXACT_FIT, runtime::display::Stage::NO_BORDER,
        runtime::display::Stage::SHOW_ALL, runtime::display::Stage::NO_SCALE}},
  };
  for (const Choices& setting : choices) {
    // For the content's copy scaleMode is skipped here and falls through to "no problem", although
    // set refuses the key on that copy.
    if (setting.key != key || (key == "scaleMode" && copy_ != Copy::HOST)) continue;
    for (std::string_view allowed : setting.values) {
      if (value == allowed) return std::nullopt;
    }
    std::string said = "takes ";
    for (std::size_t i = 0; i < setting.values.size(); ++i) {
      // The last choice is joined by " or " and the earlier ones by commas, as in "takes G, PG, T
      // or MA".
      if (i > 0) said += i + 1 == setting.values.size() ? " or " : ", ";
      said += setting.values[i];
    }
    return said;
  }
  if (key == "width" || key == "height") {
    // At most five digits, so 99999 is the largest size. Signs, blanks and fractions fail, "00800"
    // passes, and "000" is caught by the test for nothing but zeros.
    const bool digits = !value.empty() && value.size() <= 5 &&
                        value.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits || value.find_first_not_of('0') == std::string_view::npos) {
      return "takes a whole number of pixels above 0";
    }
  }
  return std::nullopt;
}

std::string GameInfo::serialize() const {
  // Settings without a value are written empty, which reads back as missing.
  std::vector<std::pair<std::string_view, std::string>> lines = {
      {"app_id", app_id.value_or("")},
      {"name@zh-TW", name_zh_TW.value_or("")},
      {"name@zh-CN", name_zh_CN.value_or("")},
      {"name@en", name_en.value_or("")},
      {"file_name", file_name().value_or("")},
      {"aspectRatio", aspectRatio.value_or("")},
      {"ad_id", AD_ID},
      {"ad_provider", AD_provider},
      {"publish_channel", pubChannel},
      {"managed_id_tavo", managedID_tavo.value_or("")},
      {"managed_id_quilo", managedID_quilo.value_or("")},
      {"version", version.value_or("")},
      {"joypad_enabled", joyPadEnabled},
      {"joypad_map", joyPadSettings},
      {"width", swfWidth},
      {"height", swfHeight},
      {"adPosition", adPosition},
  };
  // Added between the fixed lines and the last four so that scaleMode keeps its place in the text,
  // and left out for the content's copy, which would ignore it on reading.
  if (copy_ == Copy::HOST) lines.emplace_back("scaleMode", scaleMode.value_or(""));
  lines.emplace_back("child_directed", childDirected);
  lines.emplace_back("max_ad_content_rating", maxAdContentRating);
  lines.emplace_back("parental_gate", parentalGate);
  lines.emplace_back("voice", voice);
  std::string out;
  for (const auto& [key, value] : lines) {
    // The line break goes before each line but the first, so the text has none at its end.
    if (!out.empty()) out += '\n';
    out += key;
    out += '=';
    out += value;
  }
  return out;
}

}  // namespace shell::settings
