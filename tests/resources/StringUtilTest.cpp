/*
 * Pins down the text helpers with tables of input and expected output: placeholders, trimming,
 * reading and writing numbers, and case folding. Each check calls a helper directly, without a
 * fixture or frame loop, so a new rule usually needs just one more row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "resources/StringUtil.h"

namespace resources {
namespace {

TEST(StringUtilTest, SubstitutesNumberedPlaceholders) {
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    const char* expected;
  };
  // A placeholder without an argument stays as written, as {2} does when only one is given, and so
  // do malformed braces. The index may have several digits: {10} takes the eleventh argument.
  // Inserted text is not searched again, so an argument "{1}" comes out as it is and does not turn
  // into "no".
  const Case cases[] = {
      {"en:{0}\rzh-CN:{1}\rzh-TW:{2}", {"a", "b", "c"}, "en:a\rzh-CN:b\rzh-TW:c"},
      {"error occured: [{0}] ,{1}", {"1009", "x"}, "error occured: [1009] ,x"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{0} {2}", {"a"}, "a {2}"},
      {"{} {x} {0", {"a"}, "{} {x} {0"},
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
      {"{0}", {"{1}", "no"}, "{1}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtil::substitute(c.pattern, c.args), c.expected) << c.pattern;
  }
}

TEST(StringUtilTest, TrimsWhitespaceAtBothEnds) {
  EXPECT_EQ(StringUtil::trim(" \t\r\n a b \f\v"), "a b");
  EXPECT_EQ(StringUtil::trim("\r\n"), "");
  EXPECT_EQ(StringUtil::trim("确定"), "确定");
}

TEST(StringUtilTest, ReadsNumbersByTheCellRule) {
  struct Case {
    const char* text;
    bool isNumber;
    double value;
  };
  // The whole text has to be a number, apart from blanks around it, so "1a" and "1 2" fail. Empty
  // or blank text counts as the number 0. Hexadecimal needs at least one digit after the prefix.
  const Case cases[] = {
      {"1", true, 1},      {"2.5", true, 2.5},       {"", true, 0},      {"  ", true, 0},
      {" -3 ", true, -3},  {"+4", true, 4},          {".5", true, 0.5},  {"5.", true, 5},
      {"1e3", true, 1000}, {"-2.5E-1", true, -0.25}, {"0x1F", true, 31}, {"0XfF", true, 255},
      {"abc", false, 0},   {"1a", false, 0},         {"0x", false, 0},   {"0xG", false, 0},
      {"1e", false, 0},    {".", false, 0},          {"-", false, 0},    {"1 2", false, 0},
      {"--1", false, 0},   {"en", false, 0},
  };
  for (const Case& c : cases) {
    // No case expects -99, so a call that reports success without writing a value would be
    // noticed.
    double number = -99;
    EXPECT_EQ(StringUtil::readNumber(c.text, number), c.isNumber) << '"' << c.text << '"';
    if (c.isNumber) {
      EXPECT_EQ(number, c.value) << c.text;
    }
  }
  double huge = 0;
  // Too large for a double, yet still a number: it reads as infinity and not as a failure.
  EXPECT_TRUE(StringUtil::readNumber("1e999", huge));
  EXPECT_TRUE(std::isinf(huge));
}

TEST(StringUtilTest, WritesNumbersShortest) {
  EXPECT_EQ(StringUtil::numberToText(1), "1");
  EXPECT_EQ(StringUtil::numberToText(2.5), "2.5");
  EXPECT_EQ(StringUtil::numberToText(0.1), "0.1");
  // Negative zero loses its sign.
  EXPECT_EQ(StringUtil::numberToText(-0.0), "0");
  EXPECT_EQ(StringUtil::numberToText(-12), "-12");
}

TEST(StringUtilTest, FoldsAsciiCaseOnly) {
  EXPECT_EQ(StringUtil::toLower("zh-CN EN-us"), "zh-cn en-us");
  EXPECT_EQ(StringUtil::toUpper("zh-cn 确定"), "ZH-CN 确定");
}

}  // namespace
}  // namespace resources
