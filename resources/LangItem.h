#pragma once

#include <map>
#include <string>
#include <string_view>

#include "resources/TabTxtPaser.h"

namespace resources {

// One row of the translation table: the cells under their lower-cased column names.
class LangItem {
 public:
  static constexpr std::string_view SOURCE_COLUMN = "zh-cn";

  void set(const std::string& name, const TabTxtPaser::Cell& value);
  // The cell of the column, or null when the row has none.
  const TabTxtPaser::Cell* field(std::string_view name) const;

  // The text in the column code when that cell holds a non-empty text or a non-zero number,
  // otherwise the Chinese source text.
  std::string get(std::string_view code) const;

 private:
  std::map<std::string, TabTxtPaser::Cell, std::less<>> fields;
};

}  // namespace resources
