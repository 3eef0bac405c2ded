/*
 * Reads the text one character at a time in a single pass, collecting a cell until its end mark.
 * Cells ended in the first line become header names; later ones are paired with the name at their
 * column and gathered into a row. An LF closes the header the first time and hands over the
 * gathered row after that.
 */
#include "resources/TabTxtPaser.h"

#include "resources/Console.h"
#include "resources/StringUtil.h"

namespace resources {

std::vector<TabTxtPaser::Fields> TabTxtPaser::parseFields(std::string_view text,
                                                          std::string_view fieldToXCase) {
  std::vector<Fields> rows;
  std::vector<std::string> header;
  std::string cell;
  bool inHeader = true;
  size_t column = 0;
  Fields row;
  for (char c : text) {
    if (c == '\t' || c == '\r') {
      if (inHeader) {
        if (fieldToXCase == "lower") {
          header.push_back(StringUtil::toLower(cell));
        } else if (fieldToXCase == "upper") {
          header.push_back(StringUtil::toUpper(cell));
        } else {
          header.push_back(cell);
        }
      } else {
        if (column < header.size() && !header[column].starts_with('*')) {
          double number = 0;
          if (StringUtil::readNumber(cell, number)) {
            row.emplace_back(header[column], number);
          } else {
            row.emplace_back(header[column], cell);
          }
        }
        ++column;
      }
      cell.clear();
    } else if (c == '\n') {
      if (inHeader) {
        inHeader = false;
        std::string names;
        for (const std::string& name : header) names += (names.empty() ? "" : ",") + name;
        Console::write(names);
      }
      // A line in which no cell ended adds no row.
      if (column != 0) {
        column = 0;
        rows.push_back(std::move(row));
        // A moved-from vector has no promised content, so it is emptied for the next row.
        row.clear();
      }
    } else if (c != '"') {
      cell += c;
    }
  }
  return rows;
}

}  // namespace resources
