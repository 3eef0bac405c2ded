/*
 * Feeds a table of names and prefixes to instanceNumber and compares each result, nullopt
 * included.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "game/instanceNumber.h"

namespace game {
namespace {

TEST(InstanceNumber, ReadsTheDigitsThatEndTheName) {
  const struct {
    std::string_view name, prefix;
    // Empty when no digits end the name, when it does not start with the prefix, or when the value
    // overflows int, as 99999999999 does.
    std::optional<int> expected;
  } cases[] = {
      {"dress12", "", 12},
      {"acc6", "", 6},
      {"hair", "", std::nullopt},
      {"", "", std::nullopt},
      {"lbtn2", "lbtn", 2},
      {"lbtn2x", "lbtn", std::nullopt},
      {"lbtn", "lbtn", std::nullopt},
      {"facc3", "lbtn", std::nullopt},
      {"xlbtn3", "lbtn", std::nullopt},
      {"lbtn99999999999", "lbtn", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(instanceNumber(c.name, c.prefix), c.expected) << c.name << " after " << c.prefix;
  }
}

}  // namespace
}  // namespace game
