/*
 * Turns a Chinese source text into the text of the selected language. A tab-separated table is
 * parsed into rows, each indexed under its own source text; get finds the row by that text and
 * takes the cell of the selected column. The index, the language and the debug flag live in one
 * State shared by all the calls, so a table has to be loaded before get can translate anything.
 */
#include "resources/Locale.h"

#include <map>
#include <system_error>

#include "resources/LangItem.h"
#include "resources/StringUtil.h"
#include "resources/TabTxtPaser.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "runtime/system/RuntimeFacts.h"

namespace resources {

namespace {

struct State {
  std::optional<std::string> langCode;
  std::map<std::string, LangItem, std::less<>> cnIndex;
  bool debug = false;
};

State& state() { return runtime::services::ServicesContext::state<State>(); }

}  // namespace

void Locale::initialize(std::string_view str, std::optional<std::string_view> code) {
  std::string language =
      StringUtil::toLower(code ? std::string(*code) : runtime::system::RuntimeFacts::language());
  // Any code other than the source column falls to English: "zh-TW" becomes "zh-tw", does not
  // match "zh-cn" and selects "en".
  if (language != LangItem::SOURCE_COLUMN) language = "en";
  for (LangItem& item : TabTxtPaser::parse<LangItem>(str, "lower")) {
    // A row without a source text cannot be looked up.
    if (!item.field(LangItem::SOURCE_COLUMN)) continue;
    std::string source = item.get(LangItem::SOURCE_COLUMN);
    state().cnIndex.insert_or_assign(std::move(source), std::move(item));
  }
  state().langCode = language;
}

bool Locale::initializeFromFile(const std::filesystem::path& file,
                                std::optional<std::string_view> code) {
  std::string text;
  try {
    text = runtime::system::Files::read(file, MAX_TABLE_BYTES).toBytesString();
  } catch (const std::system_error& error) {
    // No table is the ordinary case; one that is there but cannot be used is said.
    if (runtime::system::Files::exists(file)) {
      runtime::system::Diagnostics::report(std::string("the locale table is not used: ") +
                                           error.what());
    }
    return false;
  }
  // Outside the try, so an exception from parsing reaches the caller instead of counting as an
  // unreadable file.
  initialize(text, code);
  return true;
}

bool Locale::initializeFromInstallDirectory() {
  return initializeFromFile(runtime::system::Files::inInstallDirectory(TABLE_FILE));
}

// Keeps the code as given, unlike initialize; rows hold lower-cased column names, so it has to be
// in lower case to match one.
void Locale::setLangCode(std::string_view code) { state().langCode = std::string(code); }

const std::optional<std::string>& Locale::langCode() { return state().langCode; }

std::string Locale::get(std::string_view str) {
  auto it = state().cnIndex.find(str);
  if (it == state().cnIndex.end()) {
    return state().debug ? "**" + std::string(str) + "**" : std::string(str);
  }
  return it->second.get(state().langCode.value_or(std::string(LangItem::SOURCE_COLUMN)));
}

void Locale::setDebug(bool on) { state().debug = on; }

}  // namespace resources
