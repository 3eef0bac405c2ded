/*
 * Stores a row's cells by column name and picks a text for a language, falling back to the source
 * column.
 */
#include "resources/LangItem.h"

#include "resources/StringUtil.h"

namespace resources {

namespace {

// NaN counts as no value, being the one number unequal to itself. The text "0" is not empty and
// does count.
bool holdsTrueValue(const TabTxtPaser::Cell& cell) {
  if (const double* number = std::get_if<double>(&cell)) return *number != 0 && *number == *number;
  return !std::get<std::string>(cell).empty();
}

std::string toText(const TabTxtPaser::Cell& cell) {
  if (const double* number = std::get_if<double>(&cell)) return StringUtil::numberToText(*number);
  return std::get<std::string>(cell);
}

}  // namespace

void LangItem::set(const std::string& name, const TabTxtPaser::Cell& value) {
  fields[name] = value;
}

const TabTxtPaser::Cell* LangItem::field(std::string_view name) const {
  auto it = fields.find(name);
  return it == fields.end() ? nullptr : &it->second;
}

std::string LangItem::get(std::string_view code) const {
  const TabTxtPaser::Cell* cell = field(code);
  if (cell && holdsTrueValue(*cell)) return toText(*cell);
  // The source cell skips the value test: a number 0 there is still returned as text.
  const TabTxtPaser::Cell* source = field(SOURCE_COLUMN);
  return source ? toText(*source) : std::string();
}

}  // namespace resources
