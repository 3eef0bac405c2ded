#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace resources {

// A tab-separated table with a header line. A cell ends at a tab or a CR, a line at an LF; double
// quotes are dropped wherever they stand. The n-th cell goes to the n-th header name; columns whose
// names begin with "*" are read but not stored, cells beyond the header are ignored. A cell that
// reads as a number (StringUtil::readNumber: an empty cell is 0) is stored as that number. A last
// row without its LF is not returned.
class TabTxtPaser {
 public:
  using Cell = std::variant<double, std::string>;
  using Fields = std::vector<std::pair<std::string, Cell>>;

  TabTxtPaser() = delete;

  // Each row's stored fields in column order. fieldToXCase "lower" or "upper" folds the header
  // names; cells are never folded. The header names are written to the console.
  static std::vector<Fields> parseFields(std::string_view text, std::string_view fieldToXCase = "");

  // Rows as new instances of Row, which offers set(const std::string& name, const Cell& value).
  template <class Row>
  static std::vector<Row> parse(std::string_view text, std::string_view fieldToXCase = "") {
    std::vector<Row> rows;
    for (const Fields& fields : parseFields(text, fieldToXCase)) {
      Row& row = rows.emplace_back();
      for (const auto& [name, value] : fields) row.set(name, value);
    }
    return rows;
  }
};

}  // namespace resources
