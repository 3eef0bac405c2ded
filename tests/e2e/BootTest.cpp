#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "runtime/module/Package.h"
#include "runtime/module/PackageWriter.h"
#include "runtime/render/ImageDecoder.h"
#include "shell/log/LogImpl.h"
#include "tests/runtime/net/LoopbackListener.h"
#include "tests/runtime/net/PublisherServerProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tests::runtime::net::PublisherServerProcess;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program run headless as a child process, its output in a file.
class Program {
 public:
  // With `termBlocked`, the program starts with SIGTERM blocked, as a signal that arrives before
  // it could take it.
  Program(const std::vector<std::string>& arguments, const fs::path& output,
          bool termBlocked = false)
      : output_(output) {
    std::vector<std::string> argv = {PLUMERINA_EXECUTABLE, "--headless"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (termBlocked) {
      sigset_t blocked;
      sigemptyset(&blocked);
      sigaddset(&blocked, SIGTERM);
      posix_spawnattr_setsigmask(&attributes, &blocked);
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    if (posix_spawn(&pid_, pointers[0], &actions, &attributes, pointers.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ > 0) kill();
  }
  void signal(int number) { ::kill(pid_, number); }
  // The exit code; -1 when it did not exit by itself.
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::string output() const { return readFile(output_); }

 private:
  pid_t pid_ = -1;
  fs::path output_;
};

// One device: an install folder with the built host module and a manifest, a storage folder
// that outlives the runs, and the publisher test server.
class BootRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("plumerina-e2e-boot-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    for (const char* folder : {"install", "storage", "out"}) fs::create_directories(root / folder);
    fs::copy_file(fs::path(PLUMERINA_APP_DIR) / "frame02.swf", root / "install" / "frame02.swf");
    manifest("# nothing to load\n");
  }
  void TearDown() override { fs::remove_all(root); }

  void manifest(const std::string& text) {
    std::ofstream(root / "install" / "res.txt", std::ios::binary) << text;
  }
  fs::path script(const std::string& text) {
    const fs::path file = root / "run.txt";
    std::ofstream(file) << text;
    return file;
  }
  // The program's arguments for a run against the publisher at that address.
  std::vector<std::string> arguments(const fs::path& run, const std::string& publisher) {
    return {"--script",      run.string(),
            "--out",         (root / "out").string(),
            "--install-dir", (root / "install").string(),
            "--storage-dir", (root / "storage").string(),
            "--publisher",   publisher};
  }
  // A whole boot to the host frame, then time for the launch report to go out.
  int boot(const std::string& publisher, std::string* output = nullptr) {
    Program program(arguments(script("until //loadingText visible within 600000\n"
                                     "until //loadingText hidden within 600000\n"
                                     "ms 60000\n"
                                     "quit\n"),
                              publisher),
                    root / "output.txt");
    const int code = program.wait();
    if (output) *output = program.output();
    return code;
  }
  std::vector<nlohmann::json> reports() const {
    std::vector<nlohmann::json> found;
    for (const auto& request : server.requests()) {
      if (request["path"] == "/ad/analysis.php") found.push_back(request["form"]);
    }
    return found;
  }
  // Nothing listens on the first port of the loopback address: connections are refused.
  static constexpr const char* DEAD_PUBLISHER = "http://127.0.0.1:1";

  fs::path root;
  PublisherServerProcess server;
};

TEST_F(BootRun, TheIntroTheHostModuleTheManifestInOrderThenTheGameAndOneLaunchReport) {
  // Lines ending in LF alone load their entries too.
  manifest("# pictures of the host\n" + server.url("/cp/icons.png") + " , " +
           server.url("/cp/apps/ballet-studio.html") + "\n\n# then\n" +
           server.url("/cp/apps/tutu-designer.html") + "\n");
  const std::string day = shell::log::LogImpl::getFormattedDateTime();
  Program program(arguments(script("frames 2\n"
                                   "expect //videoContainer exists\n"
                                   "expect //bgShape visible\n"
                                   "expect //loadingText missing\n"
                                   "until //loadingText visible within 600000\n"
                                   "shot loading\n"
                                   "until //loadingText hidden within 600000\n"
                                   "expect //videoContainer missing\n"
                                   "expect //bgShape missing\n"
                                   "expect //loadingText missing\n"
                                   "ms 60000\n"
                                   "quit\n"),
                            server.url("")),
                  root / "output.txt");
  ASSERT_EQ(program.wait(), 0) << program.output();
  const std::string output = program.output();
  EXPECT_TRUE(fs::exists(root / "out" / "loading.png"));

  // The host module first, then the manifest, then its entries one after another.
  std::vector<std::string> requested;
  for (std::size_t at = output.find("url request: "); at != std::string::npos;
       at = output.find("url request: ", at + 1)) {
    requested.push_back(output.substr(at + 13, output.find('\n', at) - at - 13));
  }
  ASSERT_GE(requested.size(), 5u) << output;
  EXPECT_EQ(std::vector<std::string>(requested.begin(), requested.begin() + 5),
            (std::vector<std::string>{"frame02.swf", "res.txt", server.url("/cp/icons.png"),
                                      server.url("/cp/apps/ballet-studio.html"),
                                      server.url("/cp/apps/tutu-designer.html")}));
  std::vector<std::string> served;
  for (const auto& request : server.requests()) {
    std::string path = request["path"];
    if (path.starts_with("/cp/")) served.push_back(path);
  }
  EXPECT_EQ(served, (std::vector<std::string>{"/cp/icons.png", "/cp/apps/ballet-studio.html",
                                              "/cp/apps/tutu-designer.html"}));

  ASSERT_EQ(reports().size(), 1u) << output;
  EXPECT_EQ(reports()[0],
            (nlohmann::json{{"appID", "217"}, {"newUser", "true"}, {"cachePlayTimes", "1"}}));
  const std::string log = readFile(root / "storage" / "log" / day / "quilo-log.txt");
  EXPECT_TRUE(log.starts_with("what is the problem?\r")) << log;
}

TEST_F(BootRun, LaunchesWithTheServerDownAreReportedTogetherOnceItIsUp) {
  for (int run = 1; run <= 3; ++run) {
    std::string output;
    ASSERT_EQ(boot(DEAD_PUBLISHER, &output), 0) << output;
    EXPECT_NE(output.find("统计发送失败："), std::string::npos) << output;
  }
  EXPECT_TRUE(reports().empty());
  ASSERT_EQ(boot(server.url("")), 0);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0],
            (nlohmann::json{{"appID", "217"}, {"newUser", "false"}, {"cachePlayTimes", "4"}}));
  // Acknowledged: the next launch reports itself alone.
  ASSERT_EQ(boot(server.url("")), 0);
  ASSERT_EQ(reports().size(), 2u);
  EXPECT_EQ(reports()[1]["cachePlayTimes"], "1");
}

TEST_F(BootRun, ARunKilledWhileItsReportIsInFlightLosesNoCount) {
  server.control({{"path", "/ad/analysis.php"}, {"mode", "delay"}, {"delayMs", 60000}});
  {
    Program program(arguments(script("until //loadingText hidden within 600000\n"
                                     "ms 100000000\n"),
                              server.url("")),
                    root / "killed.txt");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (reports().empty() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(reports().size(), 1u) << program.output();
    program.kill();
  }
  server.control({{"path", "/ad/analysis.php"}, {"mode", "normal"}});
  ASSERT_EQ(boot(server.url("")), 0);
  ASSERT_EQ(reports().size(), 2u);
  EXPECT_EQ(reports()[1],
            (nlohmann::json{{"appID", "217"}, {"newUser", "false"}, {"cachePlayTimes", "2"}}));
}

}  // namespace

namespace {

runtime::render::Image picture(const fs::path& file) {
  const std::string bytes = readFile(file);
  return runtime::render::ImageDecoder().decode(
      std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// Mean difference of two pictures over a box, all three channels.
double meanDifference(const runtime::render::Image& a, const runtime::render::Image& b, int x0,
                      int y0, int x1, int y1) {
  double total = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      for (int shift : {0, 8, 16}) {
        total += std::abs(static_cast<int>((a.pixel32(x, y) >> shift) & 0xFF) -
                          static_cast<int>((b.pixel32(x, y) >> shift) & 0xFF));
      }
    }
  }
  return total / ((x1 - x0) * (y1 - y0) * 3.0);
}

TEST_F(BootRun, TheAutoplayPlaysEveryScreenAndSavesThePicture) {
  std::vector<std::string> run = arguments(script(""), server.url(""));
  run.erase(run.begin(), run.begin() + 2);  // no script: the autoplay
  Program program(run, root / "output.txt");
  ASSERT_EQ(program.wait(), 0) << program.output();
  const fs::path out = root / "out";
  for (const char* shot : {"01-intro", "02-loading", "03-title", "04-story", "05-story-2",
                           "06-level-select", "07-makeup", "08-makeup-painted", "09-level-select-2",
                           "10-dressup", "11-dressed", "12-transition", "13-finale", "14-saved"}) {
    EXPECT_TRUE(fs::exists(out / (std::string(shot) + ".png"))) << shot;
  }
  const auto bare = picture(out / "07-makeup.png");
  const auto painted = picture(out / "08-makeup-painted.png");
  EXPECT_GT(meanDifference(bare, painted, 380, 220, 660, 420), 3.0) << "the strokes painted";
  const auto saved = picture(out / "plumerina.jpg");
  ASSERT_EQ(saved.width(), 800);
  ASSERT_EQ(saved.height(), 600);
  EXPECT_LT(meanDifference(saved, picture(out / "13-finale.png"), 320, 80, 580, 420), 4.0)
      << "the saved doll is the finale's";
}

// A save that fails is said: the kind note on the screen, the reason on stderr, and the run ends
// non-zero. Here every name the picture could take is taken.
TEST_F(BootRun, AnAutoplayWhosePictureCannotBeSavedSaysSoAndFails) {
  const fs::path out = root / "out";
  std::ofstream(out / "plumerina.jpg").close();
  for (int number = 2; number <= 9999; ++number) {
    std::ofstream(out / ("plumerina (" + std::to_string(number) + ").jpg")).close();
  }
  std::vector<std::string> run = arguments(script(""), server.url(""));
  run.erase(run.begin(), run.begin() + 2);  // no script: the autoplay
  Program program(run, root / "output.txt");
  EXPECT_EQ(program.wait(), 1) << program.output();
  EXPECT_NE(program.output().find("the picture could not be saved: every name"), std::string::npos)
      << program.output();
  EXPECT_EQ(fs::file_size(out / "plumerina.jpg"), 0u);
  // The note shows on the screenshot taken after the save, below the doll's face.
  EXPECT_GT(meanDifference(picture(out / "13-finale.png"), picture(out / "14-saved.png"), 200, 400,
                           600, 460),
            3.0);
}

}  // namespace

namespace {

TEST_F(BootRun, ADebugBuildWithNoCaptureToolPlaysOn) {
  int freePort = 0;
  {
    // A port that was free a moment ago: nothing listens there now.
    tests::runtime::net::LoopbackListener gone(1);
    freePort = gone.port();
  }
  std::vector<std::string> run = arguments(script("until //start_btn visible within 600000\n"
                                                  "ms 1300\n"
                                                  "shot title\n"
                                                  "tap //start_btn\n"
                                                  "until //sbubble visible within 3000\n"
                                                  "key F2\n"
                                                  "keyup F2\n"
                                                  "frames 10\n"
                                                  "quit\n"),
                                           server.url(""));
  run.insert(run.end(), {"--debug", "--capture-port", std::to_string(freePort)});
  Program program(run, root / "output.txt");
  ASSERT_EQ(program.wait(), 0) << program.output();
  EXPECT_TRUE(fs::exists(root / "out" / "title.png"));
  EXPECT_FALSE(fs::exists(root / "install" / "ip.txt"));
}

// Ended from outside, a run still finishes its frame and writes what it has, whole, and says
// how it ended in its exit code.
TEST_F(BootRun, ATerminationSignalEndsTheRunInOrderWithTheConventionalCode) {
  for (const int number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(number);
    fs::remove_all(root / "out");
    Program program(arguments(script("until //loadingText visible within 600000\n"
                                     "shot loading\n"
                                     "frames 100000000\n"),
                              DEAD_PUBLISHER),
                    root / "signalled.txt");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(root / "out" / "loading.png") && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(root / "out" / "loading.png")) << program.output();
    program.signal(number);
    EXPECT_EQ(program.wait(), 128 + number) << program.output();
    // The install folder has no application descriptor: said, though the run goes on.
    EXPECT_NE(program.output().find("app.xml"), std::string::npos) << program.output();
    EXPECT_TRUE(fs::exists(root / "out" / "sound.txt"));
    EXPECT_EQ(picture(root / "out" / "loading.png").width(), 800);
    for (const auto& entry : fs::directory_iterator(root / "out")) {
      EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    }
  }
}

// A signal that comes before the program could take it, here held back until then, still ends
// the run in order.
TEST_F(BootRun, ASignalFromTheFirstMomentEndsTheRunInOrder) {
  Program program(arguments(script("frames 1000\n"), DEAD_PUBLISHER), root / "early.txt", true);
  program.signal(SIGTERM);
  EXPECT_EQ(program.wait(), 128 + SIGTERM) << program.output();
}

// Without its installed files the game could only wait: the run says what is missing at once.
TEST_F(BootRun, AMissingInstallIsSaidAtOnce) {
  fs::remove(root / "install" / "frame02.swf");
  ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[] {}, "frame02.swf is missing"},
      {[this] { fs::create_symlink(root / "pipe", root / "install" / "frame02.swf"); },
       "frame02.swf is not a plain file"},
      {[this] { fs::remove_all(root / "install"); }, "install does not exist"},
  };
  for (const auto& [arrange, said] : cases) {
    SCOPED_TRACE(said);
    arrange();
    Program program(arguments(script("until //start_btn visible within 600000\n"), DEAD_PUBLISHER),
                    root / "missing.txt");
    EXPECT_EQ(program.wait(), 1);
    EXPECT_NE(program.output().find(said), std::string::npos) << program.output();
  }
}

// A manifest entry the server refuses stops the start-up on the loading screen, which names it,
// and a headless run ends there.
TEST_F(BootRun, AnEntryTheServerRefusesStopsTheStartUpAndEndsAHeadlessRun) {
  server.control({{"path", "/cp/icons.png"}, {"mode", "status"}, {"status", 404}});
  manifest(server.url("/cp/icons.png") + "\r\n");
  Program program(arguments(script("until //loadFailedText visible within 600000\n"
                                   "frames 100000\n"
                                   "quit\n"),
                            server.url("")),
                  root / "refused.txt");
  EXPECT_EQ(program.wait(), 1) << program.output();
  EXPECT_NE(program.output().find("cannot load " + server.url("/cp/icons.png")), std::string::npos)
      << program.output();
}

// The built host module carrying other game content, its library changed by `library`.
void writeHostModule(const fs::path& file, const runtime::module::Package::Bytes& game,
                     const std::function<void(nlohmann::json&)>& library = {}) {
  const std::string built = readFile(fs::path(PLUMERINA_APP_DIR) / "frame02.swf");
  const runtime::module::Package host(
      "frame02.swf", std::span(reinterpret_cast<const std::uint8_t*>(built.data()), built.size()));
  runtime::module::PackageWriter writer;
  for (const std::string& entry : host.entries()) {
    if (entry == "library.json" && library) {
      const auto& text = *host.bytes(entry);
      nlohmann::json changed = nlohmann::json::parse(text.begin(), text.end());
      library(changed);
      writer.add(entry, changed.dump());
    } else {
      writer.add(entry, *host.bytes(entry));
    }
  }
  writer.add("game.pkg", game);
  const runtime::module::Package::Bytes bytes = writer.finish();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Damaged game content inside the host module stops the start-up as soon as it is read: the
// reason goes to stderr and the log, and a headless run ends with 1 instead of waiting.
TEST_F(BootRun, DamagedGameContentIsSaidAndEndsAHeadlessRunAtOnce) {
  const std::string built = readFile(fs::path(PLUMERINA_APP_DIR) / "frame02.swf");
  const runtime::module::Package host(
      "frame02.swf", std::span(reinterpret_cast<const std::uint8_t*>(built.data()), built.size()));
  const runtime::module::Package::Bytes game = *host.bytes("game.pkg");
  const runtime::module::Package content("game.pkg", game);

  runtime::module::PackageWriter nested;
  nested.add("library.json", "{\"symbols\": " + std::string(100000, '[') + "}");
  runtime::module::PackageWriter brokenArt;
  std::string svg;
  for (const std::string& entry : content.entries()) {
    brokenArt.add(entry, *content.bytes(entry));
    if (svg.empty() && entry.ends_with(".svg")) svg = entry;
  }
  ASSERT_FALSE(svg.empty());
  brokenArt.add(svg, std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"));
  // A stored sound with one byte changed: only its checksum tells.
  std::string sound;
  for (const std::string& entry : content.entries()) {
    if (sound.empty() && entry.ends_with(".ogg")) sound = entry;
  }
  ASSERT_FALSE(sound.empty());
  runtime::module::Package::Bytes flipped = game;
  const std::string gameText(game.begin(), game.end());
  flipped.at(gameText.find(sound) + sound.size() + 100) ^= 0x10;

  const struct {
    const char* what;
    runtime::module::Package::Bytes bytes;
    std::string said;
  } cases[] = {
      {"cut", runtime::module::Package::Bytes(game.begin(), game.begin() + game.size() / 2),
       "not a zip package"},
      {"deeply nested library", nested.finish(), "nested deeper"},
      {"broken SVG", brokenArt.finish(), "entry \"" + svg + "\": broken asset"},
      {"changed byte", flipped, "entry \"" + sound + "\": broken entry"},
  };
  const std::string day = shell::log::LogImpl::getFormattedDateTime();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeHostModule(root / "install" / "frame02.swf", c.bytes);
    fs::remove_all(root / "storage" / "log");
    Program program(arguments(script("until //start_btn visible within 600000\n"), DEAD_PUBLISHER),
                    root / "damaged.txt");
    EXPECT_EQ(program.wait(), 1);
    const std::string output = program.output();
    const std::string said = "the game content did not load: package \"game.pkg\"";
    EXPECT_NE(output.find(said), std::string::npos) << output;
    EXPECT_NE(output.find(c.said), std::string::npos) << output;
    // Ended as the content failed, long before the script's wait would have run out.
    EXPECT_EQ(output.find("after 600000 ms"), std::string::npos) << output;
    const std::string log = readFile(root / "storage" / "log" / day / "quilo-log.txt");
    EXPECT_NE(log.find(said), std::string::npos) << log;
  }
}

// A host module without the game content's symbol stops the start-up as damaged content does.
TEST_F(BootRun, AHostModuleWithoutGameContentEndsAHeadlessRunAtOnce) {
  const std::string built = readFile(fs::path(PLUMERINA_APP_DIR) / "frame02.swf");
  const runtime::module::Package host(
      "frame02.swf", std::span(reinterpret_cast<const std::uint8_t*>(built.data()), built.size()));
  writeHostModule(
      root / "install" / "frame02.swf", *host.bytes("game.pkg"),
      [](nlohmann::json& library) { ASSERT_EQ(library["symbols"].erase("content"), 1u); });
  const std::string day = shell::log::LogImpl::getFormattedDateTime();
  fs::remove_all(root / "storage" / "log");
  Program program(arguments(script("until //start_btn visible within 600000\n"), DEAD_PUBLISHER),
                  root / "no-content.txt");
  EXPECT_EQ(program.wait(), 1);
  const std::string output = program.output();
  const std::string said = "the game content did not load: the host module has no \"content\"";
  EXPECT_NE(output.find(said), std::string::npos) << output;
  EXPECT_EQ(output.find("after 600000 ms"), std::string::npos) << output;
  const std::string log = readFile(root / "storage" / "log" / day / "quilo-log.txt");
  EXPECT_NE(log.find(said), std::string::npos) << log;
}

}  // namespace

namespace {

// The standard phone banner, in the screen's density-independent units.
constexpr int BANNER_WIDTH = 320;
constexpr int BANNER_HEIGHT = 50;

// A screen children's devices have, and the density such a device has.
struct DeviceScreen {
  const char* size;
  double density;

  int width() const { return std::stoi(std::string(size).substr(0, std::string(size).find('x'))); }
  int height() const {
    return std::stoi(std::string(size).substr(std::string(size).find('x') + 1));
  }
  // Where a point of the 800 x 600 design lies on the screen, shown whole and centred.
  double scale() const { return std::min(width() / 800.0, height() / 600.0); }
  std::pair<double, double> toScreen(double x, double y) const {
    return {(width() - 800 * scale()) / 2 + x * scale(),
            (height() - 600 * scale()) / 2 + y * scale()};
  }
};

void PrintTo(const DeviceScreen& screen, std::ostream* out) { *out << screen.size; }

int channelDistance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

class ScreenRun : public BootRun, public ::testing::WithParamInterface<DeviceScreen> {};

// The device's screen is the size asked for: the game fits into it undistorted, the banner has
// its physical size at the top centre (320 x 50 units of the screen's density), the promotion
// window dims the whole screen, taps on the controls take the game from screen to screen, and
// leaving the app for a promoted game first asks a grown-up.
TEST_P(ScreenRun, TheGamePlaysOnAScreenOfThatSize) {
  const DeviceScreen device = GetParam();
  const int width = device.width(), height = device.height();
  std::vector<std::string> run = arguments(script("until //start_btn visible within 600000\n"
                                                  "until //adBanner visible within 20000\n"
                                                  "ms 1300\n"
                                                  "shot title\n"
                                                  "tap //start_btn\n"
                                                  "until //sbubble visible within 3000\n"
                                                  "ms 2800\n"
                                                  "tap //sbubble/nxtbtn\n"
                                                  "ms 1550\n"
                                                  "tap //nxtbtn\n"
                                                  "until //lbtn1 visible within 3000\n"
                                                  "ms 1900\n"
                                                  "shot levels\n"
                                                  "tap //lbtn1\n"
                                                  "until //nxtfbtn visible within 3000\n"
                                                  "ms 1300\n"
                                                  "shot makeup\n"
                                                  "key BACK\n"
                                                  "until //cpWindow visible within 3000\n"
                                                  "ms 200\n"
                                                  "shot promo\n"
                                                  // An icon, pressed through its mark, asks a
                                                  // grown-up first, as shipped.
                                                  "tap //adMark\n"
                                                  "frames 1\n"
                                                  "expect //parentalGate visible\n"
                                                  "quit\n"),
                                           server.url(""));
  run.insert(run.end(), {"--screen", device.size});
  Program program(run, root / "output.txt");
  ASSERT_EQ(program.wait(), 0) << program.output();

  const auto title = picture(root / "out" / "title.png");
  const auto makeup = picture(root / "out" / "makeup.png");
  const auto promo = picture(root / "out" / "promo.png");
  for (const auto* shot : {&title, &makeup, &promo}) {
    EXPECT_EQ(shot->width(), width);
    EXPECT_EQ(shot->height(), height);
  }
  // The banner lies over both screens alike at the top centre, while the screen beneath it
  // changes; its slate frame ends where its size in units of the density says.
  const int bannerWidth = static_cast<int>(BANNER_WIDTH * device.density);
  const int bannerHeight = static_cast<int>(BANNER_HEIGHT * device.density);
  const int left = (width - bannerWidth) / 2;
  EXPECT_LT(meanDifference(title, makeup, left + 2, 2, left + bannerWidth - 2, bannerHeight - 2),
            1.0);
  EXPECT_GT(meanDifference(title, makeup, 0, height / 3, width, height), 8.0);
  constexpr std::uint32_t SLATE = 0x263238;
  EXPECT_LT(channelDistance(title.pixel32(width / 2, bannerHeight - 2), SLATE), 40);
  EXPECT_GT(channelDistance(title.pixel32(width / 2, bannerHeight + 3), SLATE), 40);
  // No text of the title or the level select lies under the banner: the title's name and the
  // level select's heading would show past its edges, where both screens otherwise show the same
  // stage behind it.
  const auto levels = picture(root / "out" / "levels.png");
  const int margin = static_cast<int>(16 * device.scale());
  const int right = left + bannerWidth;
  for (const auto& [x0, y0, x1, y1] :
       {std::array{left - margin, bannerHeight, right + margin, bannerHeight + margin},
        std::array{left - margin, 0, left, bannerHeight},
        std::array{right, 0, right + margin, bannerHeight}}) {
    EXPECT_LT(meanDifference(title, levels, x0, y0, x1, y1), 1.0)
        << device.size << " beside the banner, " << x0 << "," << y0 << " to " << x1 << "," << y1;
  }
  // The promotion window dims the whole screen: a corner far from its panel is half as bright.
  for (const auto& [x, y] : {std::pair{2, height - 3}, std::pair{width - 3, height - 3}}) {
    for (int shift : {0, 8, 16}) {
      const int before = static_cast<int>((makeup.pixel32(x, y) >> shift) & 0xFF);
      const int after = static_cast<int>((promo.pixel32(x, y) >> shift) & 0xFF);
      EXPECT_NEAR(after, before / 2, 3) << device.size << " at " << x << "," << y;
    }
  }
}

// The whole play, title to saved picture, by the autoplay's taps, drags and strokes: every one
// lands on its control. Every screen fills the device's screen with its scenery, the round mute
// button stays round, the promotion cards' labels stay on their cards, and the saved picture is
// the 800 x 600 design.
TEST_P(ScreenRun, TheWholePlayOnAScreenOfThatShape) {
  const DeviceScreen device = GetParam();
  const int width = device.width(), height = device.height();
  std::vector<std::string> run = arguments(script(""), server.url(""));
  run.erase(run.begin(), run.begin() + 2);  // no script: the autoplay
  run.insert(run.end(), {"--screen", device.size});
  Program program(run, root / "output.txt");
  ASSERT_EQ(program.wait(), 0) << program.output();
  const fs::path out = root / "out";
  const auto saved = picture(out / "plumerina.jpg");
  EXPECT_EQ(saved.width(), 800);
  EXPECT_EQ(saved.height(), 600);

  // No empty bars: the screen's edges show scenery on every screen of the game.
  for (const char* name : {"01-intro", "02-loading", "03-title", "04-story", "06-level-select",
                           "07-makeup", "10-dressup", "12-transition", "13-finale"}) {
    const auto shot = picture(out / (std::string(name) + ".png"));
    ASSERT_EQ(shot.width(), width) << name;
    ASSERT_EQ(shot.height(), height) << name;
    for (const auto& [x, y] :
         {std::pair{1, 1}, std::pair{width - 2, 1}, std::pair{1, height - 2},
          std::pair{width - 2, height - 2}, std::pair{1, height / 2},
          std::pair{width - 2, height / 2}, std::pair{width / 2, height - 2}}) {
      EXPECT_GT(channelDistance(shot.pixel32(x, y), 0xFFFFFF), 12)
          << name << " at " << x << "," << y << ": " << std::hex << shot.pixel32(x, y);
    }
  }

  // The brush strokes painted the face and the taps dressed the doll, wherever the screen puts
  // them.
  auto changed = [&](const char* before, const char* after, double x0, double y0, double x1,
                     double y1) {
    const auto [left, top] = device.toScreen(x0, y0);
    const auto [right, bottom] = device.toScreen(x1, y1);
    return meanDifference(picture(out / (std::string(before) + ".png")),
                          picture(out / (std::string(after) + ".png")), static_cast<int>(left),
                          static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
  };
  EXPECT_GT(changed("07-makeup", "08-makeup-painted", 380, 220, 660, 420), 3.0);
  EXPECT_GT(changed("10-dressup", "11-dressed", 40, 60, 280, 520), 3.0);

  // The mute button's plum outline, measured across and down through its centre.
  const auto title = picture(out / "03-title.png");
  const auto [cx, cy] = device.toScreen(748, 106);
  constexpr std::uint32_t PLUM = 0x6B2E5A;
  // From the centre outwards until the outline, then across it: the outline's outer edge.
  auto edge = [&](int dx, int dy) {
    const int reach = static_cast<int>(60 * device.scale());
    bool inOutline = false;
    for (int step = 0; step <= reach; ++step) {
      const int x = static_cast<int>(cx) + step * dx, y = static_cast<int>(cy) + step * dy;
      const bool plum = channelDistance(title.pixel32(x, y), PLUM) < 48;
      if (inOutline && !plum) return step;
      inOutline = inOutline || plum;
    }
    return 0;
  };
  auto extent = [&](int dx, int dy) { return edge(dx, dy) + edge(-dx, -dy) - 1; };
  const int across = extent(1, 0), down = extent(0, 1);
  EXPECT_GT(across, 50 * device.scale());
  EXPECT_NEAR(across, down, 1) << device.size;

  // The promotion cards' names, white on their slate label bands, end inside their cards.
  const auto transition = picture(out / "12-transition.png");
  for (const double cardX : {270.0, 530.0}) {
    const auto [labelLeft, labelY] = device.toScreen(cardX - 110, 300 + 78);
    const auto [labelRight, ignored] = device.toScreen(cardX + 110, 300 + 78);
    int firstWhite = -1, lastWhite = -1;
    for (int x = static_cast<int>(labelLeft) - 20; x <= static_cast<int>(labelRight) + 20; ++x) {
      if (channelDistance(transition.pixel32(x, static_cast<int>(labelY)), 0xFFFFFF) < 24) {
        if (firstWhite < 0) firstWhite = x;
        lastWhite = x;
      }
    }
    // The card's "Ad" mark in its top left corner, slate as the ads' own marks.
    const auto [markX, markY] = device.toScreen(cardX - 100 + 4, 300 - 90 + 4);
    EXPECT_LT(channelDistance(transition.pixel32(static_cast<int>(markX), static_cast<int>(markY)),
                              0x263238),
              24)
        << cardX;
    ASSERT_GE(firstWhite, 0) << "no label on the card at " << cardX;
    EXPECT_GT(firstWhite, labelLeft + 6 * device.scale()) << cardX;
    EXPECT_LT(lastWhite, labelRight - 6 * device.scale()) << cardX;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenRun,
                         ::testing::Values(DeviceScreen{"1280x720", 2},
                                           DeviceScreen{"2340x1080", 3},
                                           DeviceScreen{"1024x768", 1}, DeviceScreen{"720x1280", 2},
                                           DeviceScreen{"2048x1536", 2}),
                         [](const auto& info) {
                           std::string name = info.param.size;
                           std::replace(name.begin(), name.end(), 'x', '_');
                           return "S" + name;
                         });

}  // namespace

namespace {

// The options apply whatever their order: settings before the publisher's address still reach
// that publisher; a value a setting cannot take is said, and the run plays on its default.
TEST_F(BootRun, SettingsBeforeThePublisherStillReachIt) {
  for (const char* setting : {"joypad_enabled=0", "joypad_enabled=banana"}) {
    SCOPED_TRACE(setting);
    const std::size_t before = server.requests().size();
    std::vector<std::string> run = {"--setting", setting};
    const auto rest = arguments(script("until //start_btn visible within 600000\n"
                                       "ms 5000\n"
                                       "expect //cross missing\n"
                                       "quit\n"),
                                server.url(""));
    run.insert(run.end(), rest.begin(), rest.end());
    Program program(run, root / "settings.txt");
    ASSERT_EQ(program.wait(), 0) << program.output();
    std::vector<std::string> paths;
    const auto requests = server.requests();
    for (std::size_t i = before; i < requests.size(); ++i) paths.push_back(requests[i]["path"]);
    for (const char* path : {"/ad/get-app-sspad.php", "/ad/get-ad.php", "/ad/analysis.php"}) {
      EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
    }
    const bool said =
        program.output().find("--setting joypad_enabled=banana: takes 0 or 1") != std::string::npos;
    EXPECT_EQ(said, std::string(setting).ends_with("banana")) << program.output();
  }
}

// What the command line cannot do is said at once, and the run ends with 2 before it starts.
TEST_F(BootRun, CommandLineErrorsEndTheRunWithTwo) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--screen", "16384x16384"}, "--screen takes at most 8192 pixels a side"},
      {{"--publisher", "ftp://127.0.0.1"}, "--publisher needs an http or https address"},
      {{"--setting", "no_such_setting=1"}, "the app has no setting 'no_such_setting'"},
  };
  for (const auto& [options, said] : cases) {
    SCOPED_TRACE(said);
    Program program(options, root / "refused.txt");
    EXPECT_EQ(program.wait(), 2);
    EXPECT_NE(program.output().find(said), std::string::npos) << program.output();
  }
}

// --debug makes one run a debug build and leaves the install folder as it was, even when the
// run is killed; the capture link follows the system the run poses as (none on iOS).
TEST_F(BootRun, ADebugRunWritesNothingIntoTheInstallAndHasNoLinkOnIos) {
  const auto installed = [this] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root / "install")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = installed();
  const std::pair<const char*, bool> systems[] = {{"Android 10", true}, {"iOS 17", false}};
  for (const auto& [os, linked] : systems) {
    SCOPED_TRACE(os);
    tests::runtime::net::LoopbackListener tool(1);
    std::vector<std::string> run = arguments(script("until //start_btn visible within 600000\n"
                                                    "shot title\n"
                                                    "frames 100000000\n"),
                                             DEAD_PUBLISHER);
    run.insert(run.end(), {"--debug", "--os", os, "--capture-port", std::to_string(tool.port())});
    fs::remove(root / "out" / "title.png");
    Program program(run, root / "debug.txt");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(root / "out" / "title.png") && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(root / "out" / "title.png")) << program.output();
    program.kill();
    EXPECT_EQ(installed(), before);
    // A connection the program made waits in the listener's queue.
    pollfd waiting{tool.fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 0) == 1, linked) << program.output();
  }
}

}  // namespace
