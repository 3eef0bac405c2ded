/*
 * Checks how a driver script turns from text into commands, and how a bad one is refused. The
 * parsing tests hand text to parse() under a made-up file name, then either read commands back by
 * index or catch the DriverError and compare its message. One of them also reads the heap before
 * and after, to weigh a long script. The last test goes through load() instead, because it is
 * about the files themselves. Commands are only read here, not run.
 */
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count; its allocator leaves malloc's statistics empty.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/driver/DriverError.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/system/KeyMap.h"

namespace runtime::driver {
namespace {

using Kind = DriverCommand::Kind;
using Condition = DriverCommand::Condition;

// The bytes the program holds on its heap now.
std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

TEST(DriverScript, ReadsEveryCommandWithCommentsAndBlankLines) {
  const auto script = DriverScript::parse(
      "# the title screen\n"
      "frames 30\n"
      "ms 250.5   # settle\n"
      "\n"
      "until //lbtn1 visible within 2000\n"
      "until /root/game frame 4\n"
      "tap //sbubble/nxtbtn@-20,10\n"
      "down 100 200\n"
      "move //htarea\n"
      "up 100.5 -3\n"
      "drag 10 10 //palette 5\n"
      "key ENTER\n"
      "keyup 113\n"
      "answer 1\n"
      "shot title-1\n"
      "expect //curtain hidden\n"
      "expect /root missing\n"
      "quit\n",
      "run.txt");
  ASSERT_EQ(script.size(), 16u);
  std::vector<DriverCommand> c;
  for (std::size_t i = 0; i < script.size(); ++i) c.push_back(script.command(i));
  EXPECT_EQ(c[0].kind, Kind::FRAMES);
  EXPECT_EQ(c[0].count, 30u);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].ms, 250.5);
  // The kept text ends before the spaces and the trailing comment, so a message quotes the bare
  // command.
  EXPECT_EQ(c[1].text, "ms 250.5");
  EXPECT_EQ(c[2].kind, Kind::UNTIL);
  // Two slashes set anywhere; the single slash of c[3] leaves it false, and its names then run
  // from root down.
  EXPECT_TRUE(c[2].path.anywhere);
  EXPECT_EQ(c[2].path.names, (std::vector<std::string>{"lbtn1"}));
  EXPECT_EQ(c[2].withinMs, 2000);
  EXPECT_EQ(c[2].line, 5);
  EXPECT_FALSE(c[3].path.anywhere);
  EXPECT_EQ(c[3].path.names, (std::vector<std::string>{"root", "game"}));
  EXPECT_EQ(c[3].condition, Condition::FRAME);
  EXPECT_EQ(c[3].frame, 4);
  EXPECT_EQ(c[3].withinMs, DriverCommand::DEFAULT_WITHIN_MS);
  // A position holds either a path with an offset or plain coordinates. This must be an ASSERT,
  // since the next lines dereference the path.
  ASSERT_TRUE(c[4].position.path);
  EXPECT_EQ(c[4].position.path->names, (std::vector<std::string>{"sbubble", "nxtbtn"}));
  EXPECT_EQ(c[4].position.path->offsetX, -20);
  EXPECT_EQ(c[4].position.path->offsetY, 10);
  EXPECT_FALSE(c[5].position.path);
  EXPECT_EQ(c[5].position.x, 100);
  EXPECT_EQ(c[5].position.y, 200);
  // Coordinates may be negative, unlike the duration in "ms -1", which the next test expects to be
  // refused.
  EXPECT_EQ(c[7].position.y, -3);
  EXPECT_EQ(c[8].kind, Kind::DRAG);
  EXPECT_EQ(c[8].position.x, 10);
  ASSERT_TRUE(c[8].to.path);
  EXPECT_EQ(c[8].steps, 5);
  // A key is given by name or by number: ENTER is looked up in KeyMap, while 113 in the next
  // command is taken as it stands.
  EXPECT_EQ(c[9].keyCode, system::KeyMap::ENTER);
  EXPECT_EQ(c[10].kind, Kind::KEYUP);
  EXPECT_EQ(c[10].keyCode, 113u);
  EXPECT_EQ(c[11].count, 1u);
  EXPECT_EQ(c[12].name, "title-1");
  EXPECT_EQ(c[13].condition, Condition::HIDDEN);
  EXPECT_EQ(c[14].condition, Condition::MISSING);
  EXPECT_EQ(c[15].kind, Kind::QUIT);
  EXPECT_EQ(script.where(c[2]), "run.txt:5: until //lbtn1 visible within 2000: ");
}

// The bad line is placed between two good ones, so the expected "run.txt:2" shows that the error
// names the line at fault and not the start or end of the script.
TEST(DriverScript, BadLinesFailNamingFileLineAndWhy) {
  // The large numbers guard against wrapping: 18446744073709551616 is 2^64, one more than an
  // unsigned 64-bit integer holds, and 1e300 fits a double but no integer type. Both must be
  // reported as out of range, not cut down to a small value that would pass.
  const std::pair<const char*, const char*> cases[] = {
      {"jump 3", "run.txt:2: jump 3: unknown command 'jump'"},
      {"frames", "run.txt:2: frames: expected a frame count"},
      {"frames 0", "run.txt:2: frames 0: '0' is out of range 1..100000000"},
      {"frames 2.5", "run.txt:2: frames 2.5: '2.5' is not a whole number"},
      {"ms -1", "run.txt:2: ms -1: '-1' is negative"},
      {"ms ten", "run.txt:2: ms ten: 'ten' is not a number"},
      {"tap 10", "run.txt:2: tap 10: expected the Y of the position"},
      {"tap lbtn1", "run.txt:2: tap lbtn1: 'lbtn1' is not a number"},
      {"tap //a@3", "run.txt:2: tap //a@3: bad offset in '//a@3' (expected @DX,DY)"},
      {"tap //a//b", "run.txt:2: tap //a//b: empty instance name in '//a//b'"},
      {"until //a gone", "run.txt:2: until //a gone: unknown condition 'gone'"},
      {"until //a exists", "run.txt:2: until //a exists: unknown condition 'exists'"},
      {"expect //a visible within 5",
       "run.txt:2: expect //a visible within 5: unexpected 'within'"},
      {"key Enter", "run.txt:2: key Enter: 'Enter' is neither a key code nor a key name"},
      {"shot ../escape",
       "run.txt:2: shot ../escape: picture name '../escape' may hold only "
       "letters, digits, _ - ."},
      {"shot a/b", "run.txt:2: shot a/b: picture name 'a/b' may hold only letters, digits, _ - ."},
      {"quit now", "run.txt:2: quit now: unexpected 'now'"},
      {"ms 18446744073709551616",
       "run.txt:2: ms 18446744073709551616: '18446744073709551616' is out of range 0..100000000"},
      {"until //a visible within 1e300",
       "run.txt:2: until //a visible within 1e300: '1e300' is out of range 0..100000000"},
  };
  for (const auto& [line, message] : cases) {
    try {
      DriverScript::parse(std::string("frames 1\n") + line + "\nquit\n", "run.txt");
      // Records the failure without leaving the loop, so the remaining lines are still tried.
      ADD_FAILURE() << "no error for " << line;
    } catch (const DriverError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

// Messages quote a script's text only so far: a huge token is cut, not echoed whole.
TEST(DriverScript, LongTextsAreQuotedShort) {
  const std::string longPath = "//" + std::string(100 * 1024, 'a');
  // The three lines fail for different reasons, each quoting its own text: an empty name after a
  // huge path, a number of 5000 digits, and an unknown command of 3000 letters.
  const std::string cases[] = {"tap " + longPath + "//b", "frames " + std::string(5000, '9'),
                               std::string(3000, 'z')};
  for (const std::string& line : cases) {
    try {
      DriverScript::parse(line + "\n", "run.txt");
      ADD_FAILURE() << "no error for " << line.substr(0, 20);
    } catch (const DriverError& e) {
      const std::string message = e.what();
      EXPECT_LT(message.size(), 400u) << message;
      // The cut must keep the beginning of the line, or the reader could not tell which command
      // failed.
      EXPECT_TRUE(message.starts_with("run.txt:1: " + line.substr(0, 20))) << message;
      EXPECT_NE(message.find("more bytes)"), std::string::npos) << message;
    }
  }
}

// A long script costs about its text, not a full command object a line.
TEST(DriverScript, AHundredThousandLinesCostLittleMoreThanTheirText) {
  std::string text;
  // Even lines take 5 bytes and odd ones 14, so the text is 50000 * 5 + 50000 * 14 = 950000 bytes,
  // just under the 1048576 allowed.
  for (int i = 0; i < 100000; ++i) text += i % 2 ? "tap //b/a@1,2\n" : "ms 1\n";
  ASSERT_LT(text.size(), DriverScript::MAX_BYTES);
  // Read after the text is built, so the test's own string is not part of the difference.
  const std::size_t before = allocatedBytes();
  const DriverScript script = DriverScript::parse(text, "long.txt");
  const std::size_t held = allocatedBytes() - before;
  ASSERT_EQ(script.size(), 100000u);
  // The 2 MiB beyond the text comes to about 21 bytes a line, too little for a command object with
  // its strings and vectors.
  EXPECT_LT(held, text.size() + 2 * 1024 * 1024) << held;
  EXPECT_EQ(script.command(99999).position.path->names, (std::vector<std::string>{"b", "a"}));
}

TEST(DriverScript, ANulByteIsNamedAsTheReason) {
  try {
    // The length is passed because a string built from the bare literal would end at the NUL.
    // Three letters stand before it, so it is column 4, counted from 1.
    DriverScript::parse(std::string("frames 1\nfra\0mes 2\n", 20), "run.txt");
    ADD_FAILURE() << "no error";
  } catch (const DriverError& e) {
    EXPECT_EQ(std::string(e.what()),
              "run.txt:2: fra\\0mes 2: a NUL byte at column 4; scripts are plain text");
  }
}

// Only plain files of a bounded size are scripts: nothing that blocks, grows without end or is
// a folder.
TEST(DriverScript, OnlyPlainFilesOfBoundedSizeAreRead) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "scripts";
  std::filesystem::create_directories(folder);
  const std::filesystem::path fifo = folder / "fifo.txt";
  // mkfifo fails when the name exists, so a pipe left by an earlier run has to go first.
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path huge = folder / "huge.txt";
  std::ofstream(huge).close();
  // One byte over the limit, the smallest size that must be refused.
  std::filesystem::resize_file(huge, DriverScript::MAX_BYTES + 1);
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an end, so
  // a loader that simply opened and read would hang on these two.
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {"/nonexistent/run.txt", "No such file or directory"},
      {folder, "Is a directory"},
      {fifo, "is not a plain file"},
      {"/dev/zero", "is not a plain file"},
      {huge, "cannot read more than 1048576 bytes"},
  };
  for (const auto& [file, reason] : cases) {
    try {
      DriverScript::load(file);
      ADD_FAILURE() << "no error for " << file;
    } catch (const DriverError& e) {
      const std::string message = e.what();
      EXPECT_TRUE(message.starts_with(file.string() + ": cannot read the script")) << message;
      EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace runtime::driver
