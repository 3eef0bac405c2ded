/*
 * Builds a map from English text to its translation and swaps texts in a display tree by exact
 * match. The constructor fills the map for one language, translate walks an object and its
 * descendants, and translateField replaces and refits a single field. For English the map stays
 * empty, and translate then returns at once.
 */
#include "game/GameTexts.h"

#include <variant>

#include "resources/TabTxtPaser.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/TextField.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/settings/SystemUtil.h"

namespace game {

using runtime::display::TextField;

std::string GameTexts::language() { return languageOf(shell::settings::SystemUtil::language()); }

std::string GameTexts::languageOf(std::string_view runtimeLanguage) {
  switch (runtime::system::RuntimeFacts::chineseScriptOf(runtimeLanguage)) {
    case runtime::system::RuntimeFacts::ChineseScript::SIMPLIFIED:
      return SIMPLIFIED;
    case runtime::system::RuntimeFacts::ChineseScript::TRADITIONAL:
      return TRADITIONAL;
    case runtime::system::RuntimeFacts::ChineseScript::NONE:
      break;
  }
  return ENGLISH;
}

GameTexts::GameTexts(std::string_view table, const std::string& language) {
  if (language == ENGLISH) return;
  font_ = language == TRADITIONAL ? "Noto Sans CJK TC" : "Noto Sans CJK SC";
  for (const auto& row : resources::TabTxtPaser::parseFields(table, "lower")) {
    // Cells may come in any column order, so both are gathered before the pair is stored. A row
    // lacking either one is skipped and its text stays English; a later row with the same English
    // replaces the earlier.
    const std::string* english = nullptr;
    const std::string* translated = nullptr;
    for (const auto& [column, cell] : row) {
      const auto* text = std::get_if<std::string>(&cell);
      if (!text || text->empty()) continue;
      if (column == ENGLISH) english = text;
      if (column == language) translated = text;
    }
    if (english && translated) texts_[*english] = *translated;
  }
}

void GameTexts::translate(runtime::display::DisplayObject& object) const {
  if (texts_.empty()) return;
  if (auto* field = dynamic_cast<TextField*>(&object)) translateField(*field);
  if (auto* container = dynamic_cast<runtime::display::DisplayObjectContainer*>(&object)) {
    for (int i = 0; i < container->numChildren(); ++i) translate(*container->getChildAt(i));
  }
}

void GameTexts::translateField(TextField& field) const {
  // The key is the field's whole current text, so a text that differs by one space is left as it
  // is.
  const auto found = texts_.find(field.text());
  if (found == texts_.end()) return;
  field.setFont(font_);
  field.setText(found->second);
  if (field.autoSize() != TextField::AutoSize::NONE) return;
  // A line wider than its box gets smaller until it fits; the box then takes the text's height,
  // which the CJK face draws taller than the English one.
  const double room = field.boxWidth() - 2 * TextField::GUTTER;
  // A one-line text at size 14 that is too wide tries 13, then 12, and stops there even if it
  // still overflows.
  while (!field.wordWrap() && field.textWidth() > room && field.size() > SMALLEST_SIZE) {
    field.setSize(field.size() - 1);
  }
  field.setHeight(field.textHeight() + 2 * TextField::GUTTER);
}

}  // namespace game
