/*
 * Checks that a picture given to SaveFile ends up whole under a free name in the chosen folder,
 * and that the user is told. A save picks the name, writes the file and puts a note on the stage;
 * a failure also goes to Diagnostics and raises a counter. Folder, stage and recorder are
 * process-wide settings, which the fixture points at a temporary folder, a fresh stage and a list,
 * then clears. Other tests cover the note's language and layout, a process killed while saving,
 * and the choice of the desktop's pictures folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "runtime/display/Stage.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "runtime/system/RuntimeFacts.h"
#include "runtime/system/SaveFile.h"
#include "runtime/system/SaveFileNote.h"
#include "tests/runtime/system/TempDirectory.h"

namespace runtime::system {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder does not exist yet, so the first save has to create it.
    SaveFile::setDirectory(temp.path() / "out");
    SaveFile::setStage(stage);
    Diagnostics::setRecorder([this](const std::string& line) { reported.push_back(line); });
  }
  void TearDown() override {
    SaveFile::setDirectory({});
    SaveFile::setStage({});
    // The recorder captures this fixture, so it must be gone before the fixture is destroyed.
    Diagnostics::setRecorder({});
    Diagnostics::reset();
  }
  TempDirectory temp;
  std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(800, 600);
  std::vector<std::string> reported;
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
  // With no extension to stand before, the number goes at the end of the name.
  EXPECT_EQ(SaveFile::save(bytesOf("b"), "notes").path.filename(), "notes (2)");
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n'};
  // Without a suggested name the base is "picture", and the extension follows from the first bytes
  // of the data.
  EXPECT_EQ(SaveFile::save(png).path.filename(), "picture.png");
  EXPECT_EQ(SaveFile::save(png).path.filename(), "picture (2).png");
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0};
  EXPECT_EQ(SaveFile::save(jpeg, "").path.filename(), "picture.jpg");
}

TEST_F(SaveFileTest, ASuggestedNameCannotChooseTheFolder) {
  SaveFile::Result result = SaveFile::save(bytesOf("x"), "../../escape.jpg");
  ASSERT_TRUE(result.saved);
  EXPECT_EQ(result.path, temp.path() / "out" / "escape.jpg");
  // Nothing usable is left of "..", so the default name steps in; the single byte y matches no
  // picture format, so no extension is added.
  EXPECT_EQ(SaveFile::save(bytesOf("y"), "..").path.filename(), "picture");
}

TEST_F(SaveFileTest, FailureIsReportedNotHidden) {
  // A plain file where the folder should be: the folder cannot be made.
  std::filesystem::path blocked = temp.path() / "blocked";
  Files::write(blocked, "not a folder");
  SaveFile::setDirectory(blocked / "pictures");
  // The failure count may already hold failures of earlier tests, so only its growth is checked.
  const int failedBefore = SaveFile::failedSaves();
  SaveFile::Result result = SaveFile::save(bytesOf("x"), "a.jpg");
  EXPECT_FALSE(result.saved);
  EXPECT_TRUE(result.path.empty());
  EXPECT_NE(result.error.find(blocked.string()), std::string::npos) << result.error;
  EXPECT_EQ(SaveFile::failedSaves(), failedBefore + 1);
  // One failure gives exactly one reported line, and that line carries the same error text the
  // caller gets.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find(result.error), std::string::npos) << reported[0];
  ASSERT_TRUE(SaveFileNote::current());
  EXPECT_EQ(SaveFileNote::current()->text(), "Sorry, your picture could not be saved.");
}

TEST_F(SaveFileTest, TheNoteSaysWhereThePictureWent) {
  SaveFile::save(bytesOf("first"), "plumerina.jpg");
  SaveFile::save(bytesOf("second"), "plumerina.jpg");
  const auto note = SaveFileNote::current();
  ASSERT_TRUE(note);
  // The note gives the folder's last part and the name really used, number included, not the name
  // that was suggested.
  EXPECT_EQ(note->text(), "Saved to out/plumerina (2).jpg");
  EXPECT_EQ(note->parent(), stage.get());
  EXPECT_EQ(stage->numChildren(), 1) << "the newer note replaces the older";
  EXPECT_FALSE(note->mouseEnabled());
  EXPECT_GE(note->y(), 300) << "clear of the banner at the top";
  EXPECT_TRUE(reported.empty());
}

// The note speaks the device's language, as the system's own notes do.
TEST_F(SaveFileTest, TheNoteSpeaksTheDevicesLanguage) {
  for (const auto& [language, expected] : {std::pair{"zh-CN", "已保存到 out/plumerina.jpg"},
                                           {"zh-TW", "已儲存到 out/plumerina.jpg"},
                                           {"en-GB", "Saved to out/plumerina.jpg"}}) {
    RuntimeFacts::setLanguage(language);
    const SaveFile::Result result = SaveFile::save(bytesOf("look"), "plumerina.jpg");
    ASSERT_TRUE(result.saved) << result.error;
    ASSERT_TRUE(SaveFileNote::current());
    EXPECT_EQ(SaveFileNote::current()->text(), expected) << language;
    // Removed so that the next round gets the plain name again; otherwise it would be saved as
    // "plumerina (2).jpg" and the expected text would not match.
    std::filesystem::remove(result.path);
  }
  // The fixture does not clear RuntimeFacts, so the language override has to be undone here or it
  // would reach later tests.
  RuntimeFacts::setLanguage(std::nullopt);
}

// On a narrow screen a long text goes on several lines inside the screen, broken after the
// path's slashes, never inside the file name while it fits a line; a name longer than a line
// goes on over the next lines, every character of it kept.
TEST_F(SaveFileTest, ALongNoteGoesOnSeveralLinesInsideTheScreen) {
  // The 800 x 600 game is scaled by 720 / 800 = 0.9 to 720 x 540, which leaves a band of 370
  // pixels below it for the note.
  stage->setWindowSize(720, 1280);
  const std::string longName = std::string(24, 'w') + ".jpg";
  const struct {
    std::string text, wholeName;
  } cases[] = {
      {"Saved to /home/someone/Pictures/Plumerina/plumerina (12).jpg", "plumerina (12).jpg"},
      {"Saved to My Pictures/plumerina (2).jpg", "plumerina (2).jpg"},
      {"Saved to out/" + longName, ""},
      {"Sorry, your picture could not be saved.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SaveFileNote::show(stage, c.text);
    const auto note = SaveFileNote::current();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), c.text);
    // The bounds are taken in stage units and then turned into window pixels, because the limits
    // below are those of the window.
    const auto onScreen = stage->stageToWindow().transformRect(note->getBounds(stage.get()));
    EXPECT_GE(onScreen.x, 0);
    EXPECT_LE(onScreen.right(), 720);
    // Under the game (800 x 600 shown 720 x 540 in the middle), over none of its buttons.
    EXPECT_GE(onScreen.y, (1280 + 540) / 2);
    EXPECT_LE(onScreen.bottom(), 1280);
    const std::vector<std::string> lines = note->lines();
    EXPECT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_FALSE(line.empty());
      joined += line;
    }
    std::string unbroken = c.text;
    // A line break may take the place of a space, so spaces are left out on both sides before
    // comparing.
    std::erase(unbroken, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, unbroken) << "nothing is cut";
    // Empty where the text has no file name, or one too long for a line; otherwise the whole name
    // must stand alone on the last line.
    if (!c.wholeName.empty()) {
      EXPECT_EQ(lines.back(), c.wholeName);
    }
  }
}

// A screen that changes size under the note: it is laid out again, on one line where it fits.
TEST_F(SaveFileTest, TheNoteFollowsTheScreenWhenItChangesSize) {
  stage->setWindowSize(720, 1280);
  SaveFileNote::show(stage, "Saved to Pictures/plumerina (2).jpg");
  const auto note = SaveFileNote::current();
  ASSERT_TRUE(note);
  EXPECT_GT(note->lines().size(), 1u);
  // Only the window changes and show() is not called again, so the same note object has to lay
  // itself out anew.
  stage->setWindowSize(2340, 1080);
  EXPECT_EQ(note->lines(), std::vector<std::string>{"Saved to Pictures/plumerina (2).jpg"});
  const auto onScreen = stage->stageToWindow().transformRect(note->getBounds(stage.get()));
  EXPECT_NEAR(onScreen.x + onScreen.width / 2, 2340 / 2.0, 2);
  EXPECT_LE(onScreen.bottom(), 1080);
  EXPECT_GE(onScreen.y, 3 * 50) << "clear of the banner at the top";
}

// A kill at any moment of a save leaves whole pictures only, never a partial one under a
// picture's name.
TEST_F(SaveFileTest, AKillDuringASaveLeavesNoPartialPicture) {
  // Eight megabytes make a write last long enough for the kill to have a good chance of landing
  // inside it.
  const std::vector<std::uint8_t> payload(8 << 20, 0xAB);
  for (int savesBeforeKill = 1; savesBeforeKill <= 4; ++savesBeforeKill) {
    const std::filesystem::path folder = temp.path() / ("kill" + std::to_string(savesBeforeKill));
    std::filesystem::create_directories(folder);
    SaveFile::setDirectory(folder);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      for (int i = 0; i < 100; ++i) {
        // The byte goes out before the save starts, so reading byte n tells the parent that n - 1
        // saves are finished and the nth is about to begin.
        if (write(ready[1], "s", 1) != 1) _exit(2);
        SaveFile::save(payload, "plumerina.jpg");
      }
      // _exit ends the child without running the fixture's destructor, which would delete the
      // temporary folder the parent still checks.
      _exit(0);
    }
    // With its own write end closed, the parent's read returns 0 if the child dies early, instead
    // of blocking forever.
    close(ready[1]);
    char mark;
    for (int i = 0; i < savesBeforeKill; ++i) ASSERT_EQ(read(ready[0], &mark, 1), 1);
    // Odd rounds use SIGKILL, which cannot be caught, and even rounds SIGTERM.
    kill(child, savesBeforeKill % 2 ? SIGKILL : SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    EXPECT_TRUE(WIFSIGNALED(status));
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // An interrupted save may leave a dot file behind; it does not bear a picture's name, so it
      // is not counted.
      if (entry.path().filename().string().starts_with(".")) continue;
      ++pictures;
      EXPECT_EQ(entry.file_size(), payload.size()) << entry.path();
    }
    // After the third byte, for example, two saves are known to be complete, so at least two
    // pictures must be there.
    EXPECT_GE(pictures, savesBeforeKill - 1);
  }
}

TEST_F(SaveFileTest, PicturesFolderOfTheDesktop) {
  const char* home = std::getenv("HOME");
  std::string savedHome = home != nullptr ? home : "";
  // HOME points into the temporary folder, so neither the default nor the $HOME inside
  // user-dirs.dirs can lead to the real user's folders.
  setenv("HOME", temp.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (temp.path() / "config").c_str(), 1);
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(SaveFile::picturesDirectory(), temp.path() / "Pictures");
  Files::write(temp.path() / "config" / "user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(SaveFile::picturesDirectory(), temp.path() / "Bilder");
  // The variable wins over the file written above, which in turn won over the default Pictures
  // folder.
  setenv("XDG_PICTURES_DIR", "/srv/pictures", 1);
  EXPECT_EQ(SaveFile::picturesDirectory(), "/srv/pictures");
  unsetenv("XDG_PICTURES_DIR");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace runtime::system
