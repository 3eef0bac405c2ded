/*
 * Checks that parseInteger accepts a text only as a whole and yields nullopt otherwise, for int
 * and for wider or unsigned types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/value/parseInteger.h"

namespace runtime::value {
namespace {

TEST(ParseInteger, TakesTheWholeTextOrNothing) {
  // 2147483647 is the largest 32-bit int; one more gives nullopt, not a wrapped or clamped number.
  // Leading zeros are accepted and stay decimal.
  const struct {
    std::string_view text;
    std::optional<int> expected;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"2x", std::nullopt},
      {"x2", std::nullopt},
      {"1.5", std::nullopt},
      {"-", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseInteger(c.text), c.expected) << c.text;
}

TEST(ParseInteger, WiderAndUnsignedTypesKeepTheirRange) {
  EXPECT_EQ(parseInteger<long long>("4294967296"), 4294967296LL);
  // A minus sign must not wrap round to the largest size_t.
  EXPECT_EQ(parseInteger<std::size_t>("-1"), std::nullopt);
}

}  // namespace
}  // namespace runtime::value
