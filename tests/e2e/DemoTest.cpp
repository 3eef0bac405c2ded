/*
 * Runs the built program as a child process in demo mode and judges it from outside. A test writes
 * a script of pointer, key, wait and expect steps, starts the program with it and then looks at
 * the exit code, the printed text, the screenshots and the sound log. The expect steps are checked
 * inside the program, so a failed one shows up here as exit code 1 with a message. Files go to a
 * folder of the test's own, which must be read before TearDown deletes it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/DemoScene.h"
#include "runtime/render/ImageDecoder.h"

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the program could not be started or did not end by a normal exit, so
// it matches none of the codes the tests expect.
struct Outcome {
  int exitCode = -1;
  std::string output;
};

// Inside single quotes the shell takes every character as it is except the quote itself. That one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

// Runs the program with the arguments; its standard output and error together.
Outcome plumerina(const std::vector<std::string>& arguments) {
  std::string command = quoted(PLUMERINA_EXECUTABLE);
  // Stands before the arguments, so a leading "engine" comes right after --demo.
  command += " --demo";
  for (const auto& argument : arguments) command += " " + quoted(argument);
  command += " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // Reads to the end of the output before pclose: a full pipe would stall the program, and unread
  // text would be lost.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Binary mode keeps the PNG bytes unchanged.
runtime::render::Image load(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return runtime::render::ImageDecoder().decode(bytes);
}

// Drops the alpha byte, so colours compare as plain 0xRRGGBB values.
std::uint32_t rgb(const runtime::render::Image& image, int x, int y) {
  return image.pixel32(x, y) & 0xFFFFFF;
}

// Pixels of a band within `tolerance` of a colour in every channel: text of that colour.
int pixelsNear(const runtime::render::Image& image, int x0, int y0, int x1, int y1,
               std::uint32_t colour, int tolerance) {
  // The right and bottom edges are exclusive. For the title colour 0xD9669E and a tolerance of 40,
  // a pixel counts with red from 177 up, green 62 to 142 and blue 118 to 198; one channel outside
  // its range is enough to leave it out.
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = rgb(image, x, y);
      bool near = true;
      for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((p >> shift) & 0xFF);
        const int b = static_cast<int>((colour >> shift) & 0xFF);
        near = near && std::abs(a - b) <= tolerance;
      }
      count += near ? 1 : 0;
    }
  }
  return count;
}

// A missing file reads as empty text, so a search in it fails the test instead of stopping it.
std::string readText(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The folder exists from SetUp to TearDown, and script() relies on that. It is emptied at the
// start as well, since a process number can come round again after a run that was cut off.
struct DemoRun : ::testing::Test {
  fs::path out;
  void SetUp() override {
    // Unique to this process: other checkouts may run the same tests at the same time.
    out = fs::temp_directory_path() /
          ("plumerina-e2e-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
  }
  void TearDown() override { fs::remove_all(out); }

  // Each call overwrites the same run.txt, so a script must have been run before the next is
  // written. The temporary stream closes the file before the path is returned.
  fs::path script(const std::string& text) {
    const fs::path file = out / "run.txt";
    std::ofstream(file) << text;
    return file;
  }
};

// Colours of the demo package's title ("Plumerina") and Chinese subtitle.
constexpr std::uint32_t TITLE = 0xD9669E;
constexpr std::uint32_t SUBTITLE = 0x9C6BC4;

// No script is passed: the demo plays by itself and takes its own numbered screenshots.
TEST_F(DemoRun, AutoplayShowsTheDemoPackageStepByStep) {
  const Outcome run = plumerina({"--headless", "--out", out.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const auto first = load(out / "01-title.png");
  EXPECT_EQ(first.width(), app::DemoScene::WIDTH);
  EXPECT_EQ(first.height(), app::DemoScene::HEIGHT);
  const auto revealed = load(out / "02-revealed.png");
  const auto again = load(out / "05-reveal-again.png");

  // The title slides in from above the stage; the Chinese subtitle stands from the start.
  EXPECT_LT(pixelsNear(first, 220, 80, 580, 160, TITLE, 40), 50);
  // The band holds 360 x 80 = 28800 pixels. Fewer than 50 near the title colour means absent, more
  // than 2000 means present; the wide gap leaves room for smoothed letter edges.
  EXPECT_GT(pixelsNear(revealed, 220, 80, 580, 160, TITLE, 40), 2000);
  EXPECT_GT(pixelsNear(first, 230, 165, 570, 210, SUBTITLE, 40), 500);
  EXPECT_GT(pixelsNear(revealed, 230, 165, 570, 210, SUBTITLE, 40), 500);

  // The photo is revealed piece by piece: its centre at once, its corners later; the click on
  // the heart starts the reveal again, so a late piece is hidden once more.
  EXPECT_EQ(rgb(first, 260, 320), rgb(revealed, 260, 320));
  // The two corners, (180, 260) and (340, 380), lie opposite each other around the centre sampled
  // above, (260, 320).
  EXPECT_NE(rgb(first, 180, 260), rgb(revealed, 180, 260));
  EXPECT_NE(rgb(first, 340, 380), rgb(revealed, 340, 380));
  // Equal to the first screenshot means hidden again, as that one was taken before this piece
  // appeared.
  EXPECT_EQ(rgb(again, 340, 380), rgb(first, 340, 380));

  // The click rang the chime, on the run's clock.
  EXPECT_NE(readText(out / "sound.txt").find(" play chime "), std::string::npos)
      << readText(out / "sound.txt");
}

// The button shows frame 1 at rest, 2 under the pointer and 3 while pressed. The first move lands
// inside its bounds but outside its shape, so it must stay at frame 1; a test by bounds alone
// would give 2.
TEST_F(DemoRun, HeartAnswersThePointerByItsShape) {
  const fs::path file = script(
      "until //playBtn visible\n"
      "# inside the heart's bounds, in the notch between its lobes\n"
      "move //playBtn@0,-58\n"
      "expect //playBtn frame 1\n"
      "move //playBtn\n"
      "expect //playBtn frame 2\n"
      "down //playBtn\n"
      "expect //playBtn frame 3\n"
      "up //playBtn\n"
      "expect //playBtn frame 2\n"
      "move 20 20\n"
      "expect //playBtn frame 1\n");
  const Outcome run = plumerina({"--headless", "--script", file.string(), "--out", out.string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The script presses the button once, so the chime must come from that down and up.
  EXPECT_NE(readText(out / "sound.txt").find(" play chime "), std::string::npos);
}

TEST_F(DemoRun, UntilFailsOnceItsBoundHasPassed) {
  const fs::path file =
      script("# the heart stays on the stage\nframes 1\nuntil //playBtn hidden within 10\n");
  const Outcome run = plumerina({"--headless", "--script", file.string(), "--out", out.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(
      run.output.find(file.string() +
                      ":3: until //playBtn hidden within 10: //playBtn is visible after 17 ms"),
      std::string::npos)
      << run.output;
}

// The last step would fail if it ran, as no instance has that name; exit code 0 therefore also
// shows that quit ends the script there.
TEST_F(DemoRun, PassingScriptEndsWithExitCodeZero) {
  const fs::path file = script(
      "until //playBtn visible within 2000\n"
      "expect /demo/title exists\n"
      "expect //nothing missing\n"
      "drag 10 10 //playBtn 4\n"
      "key SPACE\n"
      "shot after\n"
      "quit\n"
      "expect //nothing visible\n");
  const Outcome run = plumerina({"--headless", "--script", file.string(), "--out", out.string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(out / "after.png"));
  EXPECT_TRUE(fs::exists(out / "sound.txt"));
}

TEST_F(DemoRun, FailuresNameTheFileLineAndInstance) {
  // Each pair is a script and the text that must follow its path in the output. The number is the
  // failing line counted from 1: 2 after a leading "frames 1", 1 for the lone "answer 0".
  const std::pair<std::string, std::string> cases[] = {
      {"frames 1\ntap //nothing\n", ":2: tap //nothing: no instance named nothing on the stage"},
      {"frames 1\nexpect //playBtn/nothing exists\n",
       ":2: expect //playBtn/nothing exists: no child named nothing under //playBtn"},
      {"frames 1\nexpect //playBtn frame 3\n",
       ":2: expect //playBtn frame 3: //playBtn shows frame 1"},
      {"answer 0\n", ":1: answer 0: no dialog is open to answer"},
      {"frames 1\nfly away\n", ":2: fly away: unknown command 'fly'"},
  };
  for (const auto& [text, message] : cases) {
    const fs::path file = script(text);
    const Outcome run = plumerina({"--headless", "--script", file.string(), "--out", out.string()});
    EXPECT_EQ(run.exitCode, 1) << text << run.output;
    EXPECT_NE(run.output.find(file.string() + message), std::string::npos) << run.output;
  }
}

// How many times the text stands in the output.
std::size_t occurrences(const std::string& output, const std::string& text) {
  std::size_t count = 0;
  for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
    ++count;
  }
  return count;
}

// The engine's demo game: forward through its three screens, back once, forward again and the
// last screen played again, with Bella dancing to the keys.
TEST_F(DemoRun, EngineDemoPlaysItsScreensForwardBackAndAgain) {
  // Waiting for a screen to be visible and then playing 45 more frames takes the shot some time
  // after the screen has arrived. The five button taps here are what the counts of log and sound
  // lines below rest on.
  const fs::path file = script(
      "until //next_button visible within 3000\n"
      "frames 2\n"
      "shot rehearsal\n"
      "key RIGHT\nkey RIGHT\nkey RIGHT\n"
      "frames 1\n"
      "shot rehearsal-stepped\n"
      "tap //next_button\n"
      "until //star_item visible within 3000\n"
      "frames 45\n"
      "shot garden\n"
      "drag //star_item 540 460 12\n"
      "tap //garden/next_button\n"
      "until //curtaincall visible within 3000\n"
      "frames 45\n"
      "shot curtaincall\n"
      "tap //back_button\n"
      "until //garden visible within 3000\n"
      "frames 45\n"
      "shot garden-again\n"
      "tap //garden/next_button\n"
      "until //curtaincall visible within 3000\n"
      "frames 45\n"
      "tap //replay_button\n"
      "frames 90\n"
      "shot curtaincall-again\n"
      "expect //replay_button visible\n"
      "quit\n");
  const Outcome run =
      plumerina({"engine", "--headless", "--script", file.string(), "--out", out.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // Each screen by its backdrop at the left edge: the lavender wall, the evening sky, the
  // velvet curtain.
  const auto backdrop = [&](const char* shot) { return rgb(load(out / shot), 20, 300); };
  // Splits 0xRRGGBB into its three channels. The top one needs no mask because rgb() has already
  // removed the alpha byte.
  const auto channels = [](std::uint32_t p) {
    return std::array<int, 3>{static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 0xFF),
                              static_cast<int>(p & 0xFF)};
  };
  // The limits are ranges, not exact colours, so shading in the backdrop does not matter; each set
  // still tells its screen from the other two.
  for (const char* shot : {"rehearsal.png", "rehearsal-stepped.png"}) {
    const auto [r, g, b] = channels(backdrop(shot));
    EXPECT_TRUE(r > 225 && g > 215 && b > 240) << shot;
  }
  for (const char* shot : {"garden.png", "garden-again.png"}) {
    const auto [r, g, b] = channels(backdrop(shot));
    EXPECT_TRUE(b > r && b > g && r < 210) << shot;
  }
  for (const char* shot : {"curtaincall.png", "curtaincall-again.png"}) {
    const auto [r, g, b] = channels(backdrop(shot));
    EXPECT_TRUE(r > 180 && g < 130) << shot;
  }
  // Three steps to the right: Bella's place is wall again.
  EXPECT_NE(rgb(load(out / "rehearsal.png"), 400, 330),
            rgb(load(out / "rehearsal-stepped.png"), 400, 330));

  // The controller's game state and the TRANSITION events it raised.
  const std::string& log = run.output;
  EXPECT_NE(log.find("[EngineDemoGame] Message: GameState rehearsal stack rehearsal\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(occurrences(log, "[EngineDemoGame] Message: TRANSITION TYPE_DONE"), 6u) << log;
  // Two taps on the garden's next button and one on replay: a replay is logged as a move forward
  // to the same screen.
  EXPECT_EQ(occurrences(log, "UNIT_DONE TYPE_NEXT to curtaincall by curtain"), 3u);
  EXPECT_EQ(occurrences(log, "UNIT_DONE TYPE_BACK to garden by curtain"), 1u);
  // Reached once going forward and once going back. The line break pins the end of the stack, so
  // going back must have taken curtaincall off it.
  EXPECT_EQ(occurrences(log, "GameState garden stack rehearsal>garden\n"), 2u);
  // The stack is the same all three times, so a replay does not add the screen a second time.
  EXPECT_EQ(occurrences(log, "GameState curtaincall stack rehearsal>garden>curtaincall\n"), 3u);
  EXPECT_EQ(occurrences(log, "[DemoUnit] Message: screen curtaincall ready, buttons on"), 3u);

  // The music loops from the start; every press clicks, the pointer's arrival twinkles.
  const std::string sound = readText(out / "sound.txt");
  // 2147483647 is the largest signed 32-bit number, in practice an endless loop.
  EXPECT_NE(sound.find(" play Music voice=1 volume=0.5 pan=0 start=0 plays=2147483647"),
            std::string::npos)
      << sound;
  // One click for each of the five taps; dragging the star must not add another.
  EXPECT_EQ(occurrences(sound, " play Click "), 5u) << sound;
  EXPECT_GE(occurrences(sound, " play Hover "), 3u) << sound;
}

// Needs no folder, so it does without the fixture. A bad option ends with 2, which keeps it apart
// from the 1 of a failed script.
TEST(CommandLineRun, HelpAndBadOptions) {
  const Outcome help = plumerina({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  const Outcome bad = plumerina({"--no-such-option"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("unknown option '--no-such-option'"), std::string::npos);
}

}  // namespace

namespace {

// Violet of the joypad's cross.
constexpr std::uint32_t JOYPAD_CROSS = 0x9B7BD6;

// The pointer goes down on the middle of the cross, moves 45 to the right and is released there 40
// frames later, so the pad is held to the right throughout. The settings turn the pad on and name
// its keys.
TEST_F(DemoRun, TheJoypadPlaysTheEngineDemo) {
  const Outcome run =
      plumerina({"engine", "--headless", "--out", out.string(), "--setting", "joypad_enabled=1",
                 "--setting", "joypad_map=UP,DOWN,LEFT,RIGHT,A", "--script",
                 script("until //next_button visible within 3000\n"
                        "frames 2\n"
                        "shot idle\n"
                        "down //cross\n"
                        "move //cross@45,0\n"
                        "frames 40\n"
                        "up //cross@45,0\n"
                        "frames 5\n"
                        "shot walked\n"
                        "tap //buttons/A\n"
                        "frames 12\n"
                        "shot twirl\n")
                     .string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto idle = load(out / "idle.png");
  const auto walked = load(out / "walked.png");
  const auto twirl = load(out / "twirl.png");
  // The pad at the bottom left; holding it right walks Bella from the middle to the right.
  EXPECT_GT(pixelsNear(idle, 20, 300, 170, 450, JOYPAD_CROSS, 30), 1500);
  // Bella leaves the first point and arrives at the second, so both must change.
  EXPECT_NE(rgb(idle, 400, 320), rgb(walked, 400, 320));
  EXPECT_NE(rgb(idle, 700, 320), rgb(walked, 700, 320));
  // The A button twirls her where she stands.
  EXPECT_NE(rgb(walked, 700, 320), rgb(twirl, 700, 320));
  // The middle must stay as it was: a twirl that also moved her back there would change it.
  EXPECT_EQ(rgb(walked, 400, 320), rgb(twirl, 400, 320));
}

}  // namespace
