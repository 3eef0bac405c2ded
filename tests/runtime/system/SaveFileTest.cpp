#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/system/Files.h"
#include "runtime/system/SaveFile.h"
#include "tests/runtime/system/TempDirectory.h"

namespace runtime::system {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveFile::setDirectory(temp.path() / "out"); }
  void TearDown() override { SaveFile::setDirectory({}); }
  TempDirectory temp;
};

TEST_F(SaveFileTest, TheSameNameTwiceKeepsBothFiles) {
  SaveFile::Result first = SaveFile::save(bytesOf("first"), "plumerina.jpg");
  SaveFile::Result second = SaveFile::save(bytesOf("second"), "plumerina.jpg");
  SaveFile::Result third = SaveFile::save(bytesOf("third"), "plumerina.jpg");
  ASSERT_TRUE(first.saved && second.saved && third.saved) << second.error;
  EXPECT_EQ(first.path, temp.path() / "out" / "plumerina.jpg");
  EXPECT_EQ(second.path, temp.path() / "out" / "plumerina (2).jpg");
  EXPECT_EQ(third.path, temp.path() / "out" / "plumerina (3).jpg");
  EXPECT_EQ(Files::read(first.path).toBytesString(), "first");
  EXPECT_EQ(Files::read(second.path).toBytesString(), "second");
}

TEST_F(SaveFileTest, NamesWithoutExtensionOrSuggestion) {
  EXPECT_EQ(SaveFile::save(bytesOf("a"), "notes").path.filename(), "notes");
  EXPECT_EQ(SaveFile::save(bytesOf("b"), "notes").path.filename(), "notes (2)");
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n'};
  EXPECT_EQ(SaveFile::save(png).path.filename(), "picture.png");
  EXPECT_EQ(SaveFile::save(png).path.filename(), "picture (2).png");
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0};
  EXPECT_EQ(SaveFile::save(jpeg, "").path.filename(), "picture.jpg");
}

TEST_F(SaveFileTest, ASuggestedNameCannotChooseTheFolder) {
  SaveFile::Result result = SaveFile::save(bytesOf("x"), "../../escape.jpg");
  ASSERT_TRUE(result.saved);
  EXPECT_EQ(result.path, temp.path() / "out" / "escape.jpg");
  EXPECT_EQ(SaveFile::save(bytesOf("y"), "..").path.filename(), "picture");
}

TEST_F(SaveFileTest, FailureIsReportedNotHidden) {
  // A plain file where the folder should be: the folder cannot be made.
  std::filesystem::path blocked = temp.path() / "blocked";
  Files::write(blocked, "not a folder");
  SaveFile::setDirectory(blocked / "pictures");
  SaveFile::Result result = SaveFile::save(bytesOf("x"), "a.jpg");
  EXPECT_FALSE(result.saved);
  EXPECT_TRUE(result.path.empty());
  EXPECT_NE(result.error.find(blocked.string()), std::string::npos) << result.error;
}

TEST_F(SaveFileTest, PicturesFolderOfTheDesktop) {
  const char* home = std::getenv("HOME");
  std::string savedHome = home != nullptr ? home : "";
  setenv("HOME", temp.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (temp.path() / "config").c_str(), 1);
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(SaveFile::picturesDirectory(), temp.path() / "Pictures");
  Files::write(temp.path() / "config" / "user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(SaveFile::picturesDirectory(), temp.path() / "Bilder");
  setenv("XDG_PICTURES_DIR", "/srv/pictures", 1);
  EXPECT_EQ(SaveFile::picturesDirectory(), "/srv/pictures");
  unsetenv("XDG_PICTURES_DIR");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace runtime::system
