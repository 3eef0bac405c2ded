/*
 * Exercises Files against a real temporary folder: where the install and storage directories come
 * from, which relative names are refused, what each write mode keeps, and how a file is replaced
 * whole. The directory overrides outlive a single test, so the fixture clears them after each one.
 * Tests that change the environment or the working directory put the old value back themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/system/Files.h"
#include "runtime/system/PendingFile.h"
#include "tests/runtime/system/SourceTree.h"
#include "tests/runtime/system/TempDirectory.h"

namespace runtime::system {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  // An empty path takes an override away, which the first test relies on as well when it expects
  // the executable's folder again.
  void TearDown() override {
    Files::setInstallDirectory({});
    Files::setStorageDirectory({});
  }
  TempDirectory temp;
};

TEST_F(FilesTest, InstallDirectoryIsTheExecutablesFolderUnlessOverridden) {
  // Linux keeps a link to the running program here, which gives the expected folder without going
  // through Files.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(Files::installDirectory(), exe.parent_path());
  Files::setInstallDirectory(temp.path());
  EXPECT_EQ(Files::installDirectory(), temp.path());
  EXPECT_EQ(Files::inInstallDirectory("ip.txt"), temp.path() / "ip.txt");
  Files::setInstallDirectory({});
  EXPECT_EQ(Files::installDirectory(), exe.parent_path());
}

TEST_F(FilesTest, StorageDirectoryIsTheXdgDataFolderOfTheAppId) {
  // The descriptor is read once per process, from the install directory of the first use.
  const std::filesystem::path source = tests::sourceTree();
  // The copy has to be in place before the first storageDirectory() call below, which takes the
  // app id from it.
  std::filesystem::copy_file(source / "content" / "app.xml", temp.path() / "app.xml");
  Files::setInstallDirectory(temp.path());
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  std::string savedDataHome = dataHome != nullptr ? dataHome : "";
  setenv("XDG_DATA_HOME", (temp.path() / "data").c_str(), 1);
  EXPECT_EQ(Files::storageDirectory(), temp.path() / "data" / "com.qixuan.plumerina");
  // The XDG rules ignore a relative folder.
  setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(Files::storageDirectory(),
            Files::homeDirectory() / ".local" / "share" / "com.qixuan.plumerina");
  Files::setStorageDirectory(temp.path() / "chosen");
  EXPECT_EQ(Files::storageDirectory(), temp.path() / "chosen");
  EXPECT_FALSE(Files::exists(temp.path() / "chosen"));  // made only when written into
  // Unset and empty are different states of the variable, so one that was missing is removed again
  // rather than set to an empty string.
  if (dataHome != nullptr) {
    setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST_F(FilesTest, RelativeNamesStayInsideTheirBase) {
  Files::setStorageDirectory(temp.path());
  struct Case {
    const char* name;
    const char* expected;  // nullptr: refused
  };
  // Names are judged by where their steps lead, not by whether they contain "..". "a/./b/../c.txt"
  // goes down to a and b, back to a, and ends as a/c.txt. "a/../../secret" goes down one folder
  // and up two, so it leaves the base and is refused. An absolute name is refused outright.
  const Case cases[] = {
      {"log/2026-01-02/quilo-log.txt", "log/2026-01-02/quilo-log.txt"},
      {"a/./b/../c.txt", "a/c.txt"},
      {"a/..", ""},
      {"", ""},
      {"..", nullptr},
      {"../secret", nullptr},
      {"a/../../secret", nullptr},
      {"a/b/../../../etc/passwd", nullptr},
      {"/etc/passwd", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.expected == nullptr) {
      EXPECT_THROW(Files::inStorageDirectory(c.name), std::invalid_argument);
    } else {
      std::filesystem::path expected = temp.path();
      // Appending an empty path would add a trailing separator, and the result would no longer
      // equal the plain base folder.
      if (c.expected[0] != '\0') {
        expected /= c.expected;
      }
      EXPECT_EQ(Files::inStorageDirectory(c.name), expected);
    }
  }
  // The explicit length keeps the zero byte inside the name; built from the bare literal, the view
  // would end after "a" and name a valid file.
  EXPECT_THROW(Files::inStorageDirectory(std::string_view("a\0b", 3)), std::invalid_argument);
}

TEST_F(FilesTest, WriteModesMakeDirectoriesAndKeepOrEmptyTheFile) {
  std::filesystem::path file = temp.path() / "deep" / "er" / "f.txt";
  EXPECT_FALSE(Files::exists(file));
  // Neither "deep" nor "er" exists yet, so this write has to make both folders.
  Files::write(file, "first line\r");
  EXPECT_TRUE(Files::exists(file));
  Files::write(file, "second\r", FileMode::APPEND);
  EXPECT_EQ(Files::read(file).toBytesString(), "first line\rsecond\r");
  // UPDATE writes from the start and does not shorten the file: the five bytes of "FIRST" cover
  // "first", and " line\rsecond\r" stays. WRITE below empties the file first.
  Files::write(file, "FIRST", FileMode::UPDATE);
  EXPECT_EQ(Files::read(file).toBytesString(), "FIRST line\rsecond\r");
  Files::write(file, "new", FileMode::WRITE);
  EXPECT_EQ(Files::read(file).toBytesString(), "new");
}

// The folder holds the old file or the whole new one and nothing else, at every step: a run
// killed while a file is written leaves no partial file behind under any name.
TEST_F(FilesTest, AReplacedFileIsUnnamedUntilWholeAndLeavesNothingElse) {
  const std::filesystem::path folder = temp.path() / "out";
  const std::filesystem::path file = folder / "01-title.png";
  // Lists whatever the folder holds at the time of the call, so a temporary file under any name
  // would show up as an extra entry.
  auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      found.push_back(entry.path().filename().string());
    return found;
  };
  Files::replace(file, "first");
  EXPECT_EQ(names(), std::vector<std::string>{"01-title.png"});
  {
    // The inner block bounds the life of the pending file, so the checks after it also cover what
    // its destructor leaves behind.
    PendingFile pending(folder, "01-title.png");
    ASSERT_TRUE(pending.isOpen());
    const std::string bytes = "second, longer";
    ASSERT_TRUE(pending.write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    EXPECT_EQ(names(), std::vector<std::string>{"01-title.png"}) << "written, not yet named";
    // Readers still get the old content here, although all the new bytes have been written.
    EXPECT_EQ(Files::read(file).toBytesString(), "first");
    // Zero means success. Only this call makes the new bytes visible under the final name.
    EXPECT_EQ(pending.replace(file), 0);
  }
  EXPECT_EQ(names(), std::vector<std::string>{"01-title.png"});
  EXPECT_EQ(Files::read(file).toBytesString(), "second, longer");
  {
    // Dropped unpublished: nothing of it stays.
    PendingFile pending(folder, "02-story.png");
    ASSERT_TRUE(pending.write({reinterpret_cast<const std::uint8_t*>("x"), 1}));
  }
  EXPECT_EQ(names(), std::vector<std::string>{"01-title.png"});
  Files::replace(file, "third");
  EXPECT_EQ(Files::read(file).toBytesString(), "third");
  EXPECT_EQ(names(), std::vector<std::string>{"01-title.png"});
}

TEST_F(FilesTest, AStreamWritesAtOnce) {
  std::filesystem::path file = temp.path() / "log.txt";
  FileStream stream(file, FileMode::APPEND);
  stream.writeUTFBytes("one\r");
  // Visible to another reader while the stream is still open: nothing waits in a buffer.
  EXPECT_EQ(Files::read(file).toBytesString(), "one\r");
  stream.writeUTFBytes("two\r");
  EXPECT_EQ(Files::read(file).toBytesString(), "one\rtwo\r");
  stream.close();
  EXPECT_FALSE(stream.isOpen());
  // Writing after close() throws instead of dropping the text silently.
  EXPECT_THROW(stream.writeUTFBytes("x"), std::system_error);
}

TEST_F(FilesTest, FailuresNameThePath) {
  std::filesystem::path missing = temp.path() / "missing.bin";
  try {
    Files::read(missing);
    // Reached only if read() returned normally; FAIL() then ends the test at once.
    FAIL();
  } catch (const std::system_error& error) {
    EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos);
  }
  // A file where a directory must be made.
  Files::write(temp.path() / "plain", "x");
  // "plain" is a regular file, so no folder can be made at that path and the error comes from
  // preparing the parent.
  EXPECT_THROW(Files::write(temp.path() / "plain" / "child.txt", "y"), std::system_error);
}

TEST_F(FilesTest, NativePathsAreAbsoluteAndNormal) {
  std::filesystem::path saved = std::filesystem::current_path();
  // The working directory belongs to the whole process. It is moved so that the relative name
  // below has a known base, and put back at the end for later tests.
  std::filesystem::current_path(temp.path());
  EXPECT_EQ(Files::nativePath("a/./b/../c"), (temp.path() / "a" / "c").string());
  EXPECT_EQ(Files::nativePath("/x/y/../z"), "/x/z");
  std::filesystem::current_path(saved);
}

}  // namespace
}  // namespace runtime::system
