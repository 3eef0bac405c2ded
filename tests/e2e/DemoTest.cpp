#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

struct Outcome {
  int exitCode = -1;
  std::string output;
};

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

// Runs the program with the arguments; its standard output and error together.
Outcome plumerina(const std::vector<std::string>& arguments) {
  const char* binaryDir = std::getenv("PLUMERINA_BINARY_DIR");
  std::string command =
      quoted(binaryDir ? std::string(binaryDir) + "/app/plumerina" : PLUMERINA_EXECUTABLE);
  for (const auto& argument : arguments) command += " " + quoted(argument);
  command += " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

runtime::render::Image load(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return runtime::render::ImageDecoder().decode(bytes);
}

std::uint32_t rgb(const runtime::render::Image& image, int x, int y) {
  return image.pixel32(x, y) & 0xFFFFFF;
}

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

  fs::path script(const std::string& text) {
    const fs::path file = out / "run.txt";
    std::ofstream(file) << text;
    return file;
  }
};

TEST_F(DemoRun, AutoplayWritesScreenshotsOfEachState) {
  const Outcome run = plumerina({"--headless", "--out", out.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  using app::DemoScene;

  const auto curtain = load(out / "01-curtain.png");
  EXPECT_EQ(curtain.width(), DemoScene::WIDTH);
  EXPECT_EQ(curtain.height(), DemoScene::HEIGHT);
  EXPECT_EQ(rgb(curtain, 400, 300), DemoScene::CURTAIN);
  EXPECT_EQ(rgb(curtain, 5, 595), DemoScene::CURTAIN);

  const auto stage = load(out / "02-stage.png");
  EXPECT_EQ(rgb(stage, 20, 20), DemoScene::BACKGROUND);
  EXPECT_EQ(rgb(stage, 400, 520), DemoScene::BUTTON);
  EXPECT_EQ(rgb(stage, 400, 150), DemoScene::BACKGROUND);

  const auto hover = load(out / "03-hover.png");
  EXPECT_EQ(rgb(hover, 400, 520), DemoScene::BUTTON_LIT);

  const auto star = load(out / "04-star.png");
  EXPECT_EQ(rgb(star, 400, 150), DemoScene::STAR);
  EXPECT_EQ(rgb(star, 20, 20), DemoScene::BACKGROUND);
}

TEST_F(DemoRun, UntilFailsOnceItsBoundHasPassed) {
  const fs::path file =
      script("# the curtain stays on the stage\nuntil //curtain hidden within 10\n");
  const Outcome run = plumerina({"--headless", "--script", file.string(), "--out", out.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(
      run.output.find(file.string() +
                      ":2: until //curtain hidden within 10: //curtain is visible after 17 ms"),
      std::string::npos)
      << run.output;
}

TEST_F(DemoRun, PassingScriptEndsWithExitCodeZero) {
  const fs::path file = script(
      "ms 1300\n"
      "expect //star hidden\n"
      "expect /demo/button exists\n"
      "expect //nothing missing\n"
      "tap //button@-40,0\n"
      "expect //star visible\n"
      "expect //dancer visible\n"
      "drag 10 10 400 520 4\n"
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
  const std::pair<std::string, std::string> cases[] = {
      {"frames 1\ntap //nothing\n", ":2: tap //nothing: no instance named nothing on the stage"},
      {"frames 1\ntap //star\n", ":2: tap //star: //star is not visible"},
      {"expect /demo/nothing exists\n",
       ":1: expect /demo/nothing exists: no child named nothing under /demo"},
      {"expect //dancer frame 500\n", ":1: expect //dancer frame 500: //dancer shows frame 1"},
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

TEST(CommandLineRun, HelpAndBadOptions) {
  const Outcome help = plumerina({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  const Outcome bad = plumerina({"--no-such-option"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("unknown option '--no-such-option'"), std::string::npos);
}

}  // namespace
