/*
 * Tests the log writer: trace2 sends a line to the console and to a file named by day, while debug
 * reaches the console only. Arguments are joined by spaces, and a line in the file ends with a
 * carriage return. The fixture gives a test its own install and storage directories, a system name
 * and a clock it can move. LogImpl keeps its state in statics, so calling reset stands for the
 * start of a new run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>

#include "resources/Console.h"
#include "runtime/display/TextField.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/log/LogImpl.h"
#include "shell/log/debug.h"
#include "shell/log/trace2.h"

namespace shell::log {
namespace {

namespace fs = std::filesystem;
using runtime::system::Files;
using runtime::system::RuntimeFacts;

// The tm struct counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
// With tm_isdst at -1, mktime works out by itself whether summer time applies.
std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int min) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = min;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Binary mode keeps the carriage returns as they were written. A file that does not exist reads as
// an empty string.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogImplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("plumerina_log_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Only install is created. The storage directory stays missing, so tests can take its absence
    // as proof that nothing was written there.
    fs::create_directories(root / "install");
    Files::setInstallDirectory(root / "install");
    Files::setStorageDirectory(root / "storage");
    RuntimeFacts::setOs("Linux 6.1.0-28-amd64");
    setNow(localTime(2026, 3, 7, 10, 30));
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    LogImpl::reset();
  }
  void TearDown() override {
    // The log is reset first, while its file and directories still exist.
    LogImpl::reset();
    LogImpl::setClock({});
    resources::Console::setSink({});
    RuntimeFacts::clearOverrides();
    Files::setInstallDirectory({});
    Files::setStorageDirectory({});
    fs::remove_all(root);
  }
  // The clock reads the member now at every call. It captures this fixture, so TearDown has to
  // take it out again.
  void setNow(std::chrono::system_clock::time_point at) {
    now = at;
    LogImpl::setClock([this] { return now; });
  }

  fs::path root;
  std::chrono::system_clock::time_point now;
  std::vector<std::string> console;
};

TEST_F(LogImplTest, OnADeviceTheRunsFirstLineEmptiesTheDaysFile) {
  fs::path file = root / "storage" / "log" / "2026-03-07" / "quilo-log.txt";
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "an earlier run\r";

  trace2("what is the problem?");
  trace2("text", 1, true, 2.5);
  EXPECT_EQ(LogImpl::currentFile(), file);
  EXPECT_EQ(contents(file), "what is the problem?\rtext 1 true 2.5\r");
  EXPECT_EQ(console, (std::vector<std::string>{"what is the problem?", "text 1 true 2.5"}));

  // Makes the next line the first of a new run, so the two lines above must vanish from the file.
  LogImpl::reset();
  trace2("next run");
  EXPECT_EQ(contents(file), "next run\r");
}

TEST_F(LogImplTest, OnWindowsRunsOfADayAccumulateInTheInstallDirectory) {
  // The capitals show that letter case does not matter when the system is recognised; this name
  // selects the install directory and adding to the file.
  RuntimeFacts::setOs("Microsoft WINDOWS 10");
  trace2("first run");
  LogImpl::reset();
  trace2("second run");
  fs::path file = root / "install" / "log" / "2026-03-07" / "quilo-log.txt";
  EXPECT_EQ(contents(file), "first run\rsecond run\r");
  EXPECT_FALSE(fs::exists(root / "storage"));

  // Without this reset the run would go on writing to the file of 7 March.
  LogImpl::reset();
  setNow(localTime(2026, 3, 8, 9, 0));
  trace2("next day");
  EXPECT_EQ(contents(root / "install" / "log" / "2026-03-08" / "quilo-log.txt"), "next day\r");
}

TEST_F(LogImplTest, ARunKeepsTheFileOfItsFirstDay) {
  setNow(localTime(2026, 12, 31, 23, 59));
  trace2("before midnight");
  setNow(localTime(2027, 1, 1, 0, 1));
  // The date already follows the clock, yet the next line still goes to the file of 31 December,
  // which was chosen with the run's first line.
  EXPECT_EQ(LogImpl::getFormattedDateTime(), "2027-01-01");
  trace2("after midnight");
  EXPECT_EQ(contents(root / "storage" / "log" / "2026-12-31" / "quilo-log.txt"),
            "before midnight\rafter midnight\r");
  EXPECT_FALSE(fs::exists(root / "storage" / "log" / "2027-01-01"));
}

TEST_F(LogImplTest, AFileThatCannotOpenIsGivenUpSaidOnceButTheConsoleGoesOn) {
  std::vector<std::string> said;
  runtime::system::Diagnostics::setRecorder(
      [&said](const std::string& line) { said.push_back(line); });
  // An ordinary file takes the place of the storage directory, so no log directory can be made
  // below it and opening has to fail.
  std::ofstream(root / "storage", std::ios::binary) << "a file where the directory should be";
  trace2("lost line");
  EXPECT_TRUE(LogImpl::failedToOpen());
  trace2("second");
  EXPECT_EQ(console, (std::vector<std::string>{"lost line", "second"}));
  EXPECT_EQ(contents(root / "storage"), "a file where the directory should be");
  // The recorder refers to a local vector, so it is removed before the ASSERT that could end the
  // test early.
  runtime::system::Diagnostics::setRecorder({});
  runtime::system::Diagnostics::reset();
  // Two lines were lost but the failure is reported once, with the path in the message.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find((root / "storage").string()), std::string::npos) << said[0];
}

TEST_F(LogImplTest, DebugWritesToTheConsoleOnly) {
  debug("[GA]:", "view", 3);
  EXPECT_EQ(console, (std::vector<std::string>{"[GA]: view 3"}));
  EXPECT_TRUE(LogImpl::currentFile().empty());
  EXPECT_FALSE(fs::exists(root / "storage"));
}

TEST_F(LogImplTest, AnAttachedTextFieldShowsTheNewestLines) {
  auto field = std::make_shared<runtime::display::TextField>();
  // Far too low for the lines written below, so the field has to scroll to its end to show the
  // newest one.
  field->setHeight(60);
  LogImpl::setGUIOutput(field);
  EXPECT_TRUE(field->wordWrap());
  EXPECT_TRUE(field->multiline());

  for (int i = 1; i <= 450; ++i) trace2("line", i);
  std::string expected;
  // Of the 450 lines the field keeps 399, numbers 52 to 450; the oldest are dropped.
  for (int i = 52; i <= 450; ++i) expected += "line " + std::to_string(i) + "\r";
  EXPECT_EQ(field->text(), expected);
  EXPECT_EQ(field->scrollV(), field->maxScrollV());
  EXPECT_GT(field->scrollV(), 1);
  // The file keeps every line.
  std::string file = contents(LogImpl::currentFile());
  EXPECT_EQ(std::count(file.begin(), file.end(), '\r'), 450);

  // The test gives up its field here, and later lines must still reach the console.
  field.reset();
  trace2("after the field is gone");
  EXPECT_EQ(console.back(), "after the field is gone");
}

}  // namespace
}  // namespace shell::log
