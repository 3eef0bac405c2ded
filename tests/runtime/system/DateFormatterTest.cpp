/*
 * Checks date patterns against fixed moments in chosen time zones. Each test sets TZ for the whole
 * process, and the fixture puts the earlier value back, or removes the variable if there was none.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "runtime/system/DateFormatter.h"

namespace runtime::system {
namespace {

// Runs with TZ set, restoring the previous zone afterwards.
class DateFormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    hadZone = zone != nullptr;
    // Copied into a string, since the pointer from getenv may not outlive a later setenv.
    savedZone = hadZone ? zone : "";
  }
  void TearDown() override {
    if (hadZone) {
      setenv("TZ", savedZone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void useZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  bool hadZone = false;
  std::string savedZone;
};

// 2026-03-07 23:30:05 UTC.
constexpr std::time_t LATE_EVENING_UTC = 1772926205;

TEST_F(DateFormatterTest, FormatsTheLocalDate) {
  DateFormatter formatter;
  useZone("UTC");
  EXPECT_EQ(formatter.format(LATE_EVENING_UTC), "2026-03-07");
  // Already the next day in Shanghai (UTC+8).
  useZone("CST-8");
  // POSIX zone strings count hours west of UTC, so CST-8 is eight hours ahead: 23:30 becomes 07:30
  // on the 8th. The formatter was built before any zone was set, so it must consult the zone on
  // each call.
  EXPECT_EQ(formatter.format(LATE_EVENING_UTC), "2026-03-08");
  useZone("UTC");
  EXPECT_EQ(formatter.format(std::time_t{0}), "1970-01-01");
}

TEST_F(DateFormatterTest, OtherPatterns) {
  useZone("UTC");
  EXPECT_EQ(DateFormatter("yy/M/d H:mm:ss").format(LATE_EVENING_UTC), "26/3/7 23:30:05");
  // Quotes are not an escape here: they come through unchanged, as does the T.
  EXPECT_EQ(DateFormatter("dd.MM.yyyy 'T'").format(LATE_EVENING_UTC), "07.03.2026 'T'");
}

}  // namespace
}  // namespace runtime::system
