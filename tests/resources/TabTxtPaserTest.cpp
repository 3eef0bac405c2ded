/*
 * Checks how tab-separated text turns into rows of named cells that hold a number or text. The
 * first line supplies the field names, with their case folded on request, and later lines fill
 * them column by column. One test compares the parsed fields for a table of texts; the other has
 * the parser fill row objects through set().
 */
#include <gtest/gtest.h>

#include "resources/Console.h"
#include "resources/TabTxtPaser.h"

namespace resources {
namespace {

using Cell = TabTxtPaser::Cell;
using Fields = TabTxtPaser::Fields;

TEST(TabTxtPaserTest, ParsesRowsByTheCellRules) {
  struct Case {
    const char* name;
    std::string text;
    const char* fieldCase;
    std::vector<Fields> expected;
  };
  // LF ends a row, but only a tab or CR ends a cell. With LF alone, the y in "x, y" is not closed:
  // the first row keeps just x, and y runs on into z, so the next row starts with "yz" and its w
  // is lost. An empty CR LF line closes one empty cell, which reads as 0. Quotes are dropped
  // before the number test, so a quoted 1 becomes the number 1.
  const Case cases[] = {
      {"language columns",
       "zh-CN\tEN\r\nA\tB\r\n",
       "lower",
       {{{"zh-cn", Cell("A")}, {"en", Cell("B")}}}},
      {"upper case", "Zh-cn\ten\r\nA\tB\r\n", "upper", {{{"ZH-CN", Cell("A")}, {"EN", Cell("B")}}}},
      {"names kept", "Zh-cn\tEn\r\nA\tB\r\n", "", {{{"Zh-cn", Cell("A")}, {"En", Cell("B")}}}},
      {"numbers",
       "a\tb\tc\r\n1\t2.5\t\r\n",
       "",
       {{{"a", Cell(1.0)}, {"b", Cell(2.5)}, {"c", Cell(0.0)}}}},
      {"text kept untrimmed",
       "a\tb\r\n x \t0x10\r\n",
       "",
       {{{"a", Cell(" x ")}, {"b", Cell(16.0)}}}},
      {"quotes dropped",
       "\"a\"\tb\r\n\"say \"\"hi\"\"\"\t\"1\"\r\n",
       "",
       {{{"a", Cell("say hi")}, {"b", Cell(1.0)}}}},
      {"starred column skipped",
       "a\t*note\tb\r\nx\tignored\ty\r\n",
       "",
       {{{"a", Cell("x")}, {"b", Cell("y")}}}},
      {"cells beyond the header ignored", "a\r\nx\ty\tz\r\n", "", {{{"a", Cell("x")}}}},
      {"short row leaves fields unset", "a\tb\tc\r\nx\r\n", "", {{{"a", Cell("x")}}}},
      {"empty CR LF line is a row of 0",
       "a\tb\r\n\r\nx\ty\r\n",
       "",
       {{{"a", Cell(0.0)}}, {{"a", Cell("x")}, {"b", Cell("y")}}}},
      {"LF alone joins lines",
       "a\tb\r\nx\ty\nz\tw\n",
       "",
       {{{"a", Cell("x")}}, {{"a", Cell("yz")}}}},
      {"last row without LF dropped",
       "a\tb\r\n1\t2\r\n3\t4\r",
       "",
       {{{"a", Cell(1.0)}, {"b", Cell(2.0)}}}},
      {"cell without tab or CR dropped", "a\tb\r\nx\ty\n", "", {{{"a", Cell("x")}}}},
      {"header only", "a\tb\r\n", "", {}},
      {"nothing", "", "", {}},
      {"Chinese",
       "zh-cn\ten\r\n确定\tOK\r\n",
       "lower",
       {{{"zh-cn", Cell("确定")}, {"en", Cell("OK")}}}},
  };
  std::vector<std::string> console;
  // The sink writes to a local vector, so it has to be taken out again before the test returns.
  Console::setSink([&](std::string_view line) { console.emplace_back(line); });
  for (const Case& c : cases) {
    EXPECT_EQ(TabTxtPaser::parseFields(c.text, c.fieldCase), c.expected) << c.name;
  }
  Console::setSink({});
  // The first console line comes from the first case: its field names, already in lower case,
  // joined by a comma.
  EXPECT_EQ(console.front(), "zh-cn,en");
}

struct Row {
  std::map<std::string, Cell> fields;
  // parse() hands over each cell by name through this method, so a row type needs no fixed fields.
  void set(const std::string& name, const Cell& value) { fields[name] = value; }
};

TEST(TabTxtPaserTest, MakesOneRowObjectPerRow) {
  std::vector<Row> rows = TabTxtPaser::parse<Row>("k\tv\r\na\t1\r\nb\t2\r\n", "lower");
  ASSERT_EQ(rows.size(), 2u);
  // Cells are typed one by one: "a" stays text, while the 2 in the other row arrives as a number.
  EXPECT_EQ(rows[0].fields.at("k"), Cell("a"));
  EXPECT_EQ(rows[1].fields.at("v"), Cell(2.0));
}

}  // namespace
}  // namespace resources
