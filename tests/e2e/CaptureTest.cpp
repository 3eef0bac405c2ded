/*
 * Checks the capture link from both ends and looks at the photo that comes out. The capture tool
 * runs as a child process that prints its port first; a test passes that port to the app, in this
 * process or another, or answers the tool itself over a socket. The tool or peer must listen
 * before the app starts. An app in this process moves on when host frames are advanced, so waiting
 * means stepping frames until the tool's pipe ends or the link changes state. The tool's output is
 * read to its end before its exit status is taken.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "kit/ads/AdManager.h"
#include "kit/services/CaptureFrameParser.h"
#include "kit/services/ServerMgr.h"
#include "resources/Console.h"
#include "resources/ResManager.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/render/ImageDecoder.h"
#include "runtime/render/PngEncoder.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Files.h"
#include "shell/host/KitGlobals.h"
#include "shell/host/frame02.h"
#include "shell/log/LogImpl.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/Screen.h"
#include "tests/e2e/HostModule.h"
#include "tests/runtime/net/LoopbackPeer.h"
#include "tests/runtime/system/advanceUntil.h"

namespace {

namespace fs = std::filesystem;
using shell::settings::GameInfo;
using shell::settings::Screen;

// The capture tool as a child process; its output is read as it comes.
class CaptureTool {
 public:
  // Blocks until the tool has printed its first line. The path is quoted for the shell, while the
  // options go in bare so that "--after 100" splits into two arguments.
  explicit CaptureTool(const fs::path& out, const std::string& options = "") {
    const std::string command = std::string(CAPTURE_CLIENT) + " --port 0 --timeout 30 --out '" +
                                out.string() + "' " + options;
    pipe_ = ::popen(command.c_str(), "r");
    if (!pipe_) throw std::runtime_error("cannot start the capture tool");
    // atoi gives 0 for an empty or non-numeric line, as when the tool ends at once; the tests
    // therefore assert a port above 0 before they use it.
    port_ = std::atoi(readLine().c_str());
  }
  // Waits for the child to end, also when a failed assertion leaves the test early.
  ~CaptureTool() { finish(); }
  CaptureTool(const CaptureTool&) = delete;
  CaptureTool& operator=(const CaptureTool&) = delete;

  int port() const { return port_; }
  // Whether the tool has written all it will (it ends after one photo).
  bool ended() {
    // The zero timeout keeps this from blocking, so the caller can go on stepping frames. A closed
    // write end is reported as POLLHUP without being asked for, so poll still returns 1 and the
    // read below sees the end.
    pollfd entry{::fileno(pipe_), POLLIN, 0};
    if (::poll(&entry, 1, 0) <= 0) return false;
    char buffer[256];
    const ssize_t count = ::read(::fileno(pipe_), buffer, sizeof(buffer));
    // One call takes at most 256 bytes: 600 waiting bytes need three calls, and a further one that
    // reads 0 returns true. A failed read gives -1 and counts as not ended, which leaves it to the
    // caller's time limit.
    if (count > 0) output_.append(buffer, static_cast<std::size_t>(count));
    return count == 0;
  }
  // The exit status once it has ended.
  int finish() {
    // A second call, such as the destructor's after a test's own, returns the kept status. pclose
    // waits for the child and drops what is still unread, so output() is complete once ended() has
    // returned true.
    if (!pipe_) return status_;
    status_ = ::pclose(pipe_);
    pipe_ = nullptr;
    return status_;
  }
  const std::string& output() const { return output_; }

 private:
  std::string readLine() {
    std::string line;
    for (int c = std::fgetc(pipe_); c != EOF && c != '\n'; c = std::fgetc(pipe_)) line += char(c);
    return line;
  }

  FILE* pipe_ = nullptr;
  int port_ = 0;
  // The raw wait status, to be taken apart with WIFEXITED and WEXITSTATUS; -1 until finish() has
  // run.
  int status_ = -1;
  std::string output_;
};

// Members are built in the order declared and destroyed in reverse, so the service context is
// there before the host and outlives it. SetUp changes settings shared by the whole process, which
// TearDown puts back for the next test.
class CaptureRun : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    // A folder of each test's own: ctest runs the tests of this fixture at the same time.
    out = tests::binaryTree() / "e2e-capture" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Leftovers of an earlier run go first, so a picture found later was written by this one.
    // Creating "storage" creates the folder above it too.
    fs::remove_all(out);
    fs::create_directories(out / "storage");
    runtime::system::Files::setInstallDirectory(tests::binaryTree() / "app");
    runtime::system::Files::setStorageDirectory(out / "storage");
    // The sink holds this fixture's address, so TearDown has to remove it before the fixture is
    // gone.
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    // Differs from the host's 800 x 600, so a photo of 1024 x 768 shows which of the two sizes was
    // used.
    host.player().stage().setFullScreenSize(1024, 768);
    Screen::initialize(host.player().stage());
    GameInfo::host().setDebug(true);
    tests::e2e::loadHostModule(host);
  }
  void TearDown() override {
    // The frame is let go first, while the host and the settings it ran with still stand.
    frame.reset();
    GameInfo::host().setDebug(false);
    resources::Console::setSink(nullptr);
    shell::log::LogImpl::reset();
    Screen::reset();
    runtime::system::Files::setInstallDirectory({});
    runtime::system::Files::setStorageDirectory({});
    shell::host::KitGlobals::defineHostNames();
  }

  void startFrame() {
    // The cast gives null if the domain makes an object of another type; the assertion then
    // returns before anything is put on the stage.
    frame = std::dynamic_pointer_cast<shell::host::frame02>(
        runtime::module::ApplicationDomain::current()->create("frame02"));
    ASSERT_TRUE(frame);
    host.player().stage().addChild(frame);
  }

  fs::path out;
  runtime::driver::HeadlessHost host{800, 600};
  std::shared_ptr<shell::host::frame02> frame;
  std::vector<std::string> console;
};

TEST_F(CaptureRun, ToolReceivesTheScreenAtFullScreenSize) {
  CaptureTool tool(out / "capture.png");
  ASSERT_GT(tool.port(), 0);
  kit::services::ServerMgr::setPort(tool.port());
  startFrame();
  // Both ends must progress together: each step plays one frame of the app and then the pipe is
  // looked at. Blocking on the tool here would stop the app that has to answer it.
  ASSERT_TRUE(tests::runtime::system::advanceUntil(
      [&] { host.advanceFrames(1); }, [&] { return tool.ended(); }, std::chrono::seconds(30)));
  const int status = tool.finish();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tool.output();
  // With no app id set, the text searched for becomes "app id: ?".
  EXPECT_NE(tool.output().find("app id: " + GameInfo::host().app_id.value_or("?")),
            std::string::npos)
      << tool.output();
  EXPECT_NE(tool.output().find("photo: 1024x768 pixels"), std::string::npos) << tool.output();

  std::ifstream in(out / "capture.png", std::ios::binary);
  // A missing file gives no bytes here, so the decoding that follows has nothing to work on.
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  const auto picture = runtime::render::ImageDecoder().decode(png);
  EXPECT_EQ(picture.width(), 1024);
  EXPECT_EQ(picture.height(), 768);
  EXPECT_NE(std::find(console.begin(), console.end(), "take a photo"), console.end());

  // The app plays on after the tool has gone.
  host.advanceFrames(30);
  EXPECT_TRUE(frame->contentRoot());
}

// A peer on the port that declares a huge frame: the link closes, the app plays on.
TEST_F(CaptureRun, AnOversizedFrameClosesTheLinkAndTheAppPlaysOn) {
  tests::runtime::net::LoopbackPeer hostile;
  kit::services::ServerMgr::setPort(hostile.port());
  startFrame();
  const auto link = kit::services::ServerMgr::getInstance();
  // The kernel completes a connection to a listening socket before accept() is called, so the link
  // can count as connected before the peer takes it.
  ASSERT_TRUE(tests::runtime::system::advanceUntil(
      [&] { host.advanceFrames(1); }, [&] { return link->connected(); }, std::chrono::seconds(20)));
  hostile.accept();
  // The length is given because the first byte is zero: without it the string would end there and
  // be empty. Nothing follows these six bytes, so the link must close on them alone.
  hostile.send(std::string("\0\1\xff\xff\xff\xff", 6));
  ASSERT_TRUE(tests::runtime::system::advanceUntil([&] { host.advanceFrames(1); },
                                                   [&] { return !link->connected(); },
                                                   std::chrono::seconds(20)));
  EXPECT_TRUE(hostile.hungUpOn(2000));
  // The photo key is released with the link already down; the frame must keep its content and stay
  // on the stage.
  runtime::events::KeyboardEvent f2(runtime::events::KeyboardEvent::KEY_UP);
  f2.keyCode = shell::host::AppFrameBase::PHOTO_KEY;
  host.player().stage().dispatchEvent(f2);
  host.advanceFrames(60);
  EXPECT_TRUE(frame->contentRoot());
  EXPECT_TRUE(frame->contentRoot()->stage());
}

// The program itself, headless as a debug build on its default 800 x 600 screen, with the tool
// listening before it starts.
TEST_F(CaptureRun, TheProgramAsADebugBuildSendsItsScreen) {
  CaptureTool tool(out / "program.png");
  ASSERT_GT(tool.port(), 0);
  // The temporary stream is closed at the end of this statement, so the script is on disk before
  // the program starts.
  std::ofstream(out / "run.txt") << "until //loadingText visible within 600000\n"
                                    "ms 120000\n"
                                    "quit\n";
  const std::string command = std::string(PLUMERINA_EXECUTABLE) +
                              " --headless --debug --capture-port " + std::to_string(tool.port()) +
                              " --script '" + (out / "run.txt").string() + "' --out '" +
                              out.string() + "' --storage-dir '" + (out / "storage").string() +
                              "' > '" + (out / "program.txt").string() + "' 2>&1";
  // Blocks until the program has quit, so the photo must be taken during its run. The wait that
  // follows has no frames to step and just drains the tool's pipe.
  const int program = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(program) && WEXITSTATUS(program) == 0);
  ASSERT_TRUE(tests::runtime::system::advanceUntil([] {}, [&] { return tool.ended(); },
                                                   std::chrono::seconds(30)));
  const int status = tool.finish();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tool.output();
  EXPECT_NE(tool.output().find("app id: com.quilo.plumerina"), std::string::npos) << tool.output();
  EXPECT_NE(tool.output().find("photo: 800x600 pixels"), std::string::npos) << tool.output();
}

}  // namespace

namespace {

// The app's end played by the test: each "photo" command gets the next picture of the list.
class PhotoAnswers {
 public:
  // The tool listens on the loopback address by the time its port is known, so one connect is
  // enough.
  explicit PhotoAnswers(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      throw std::runtime_error("cannot reach the tool");
    }
  }
  ~PhotoAnswers() { ::close(fd_); }

  // Answers commands until the tool hangs up; the number of commands.
  int serve(const std::vector<std::vector<std::uint8_t>>& pictures) {
    int asked = 0;
    // Every complete frame counts as a request, whatever its type or body. Past the end of the
    // list the last picture is repeated: with three pictures, requests 1 to 4 get pictures 1, 2, 3
    // and 3. The list must not be empty.
    kit::services::CaptureFrameParser parser(
        [&](std::uint16_t, runtime::value::ByteArray&) {
          runtime::value::ByteArray body;
          body.writeUTF("com.example.app");
          const auto& png = pictures[std::min<std::size_t>(asked++, pictures.size() - 1)];
          body.writeBytes(png);
          const auto frame = kit::services::CaptureFrameParser::frame(
              kit::services::CaptureFrameParser::PHOTO, body.view());
          ::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL);
        },
        1024);
    std::uint8_t buffer[256];
    // A command may arrive in pieces, so the parser is fed whatever came. The loop ends at 0, when
    // the tool hangs up, or at -1 on an error.
    for (ssize_t count; (count = ::recv(fd_, buffer, sizeof(buffer), 0)) > 0;) {
      parser.feed(std::span(buffer, static_cast<std::size_t>(count)));
    }
    return asked;
  }

 private:
  int fd_ = -1;
};

// A 40 x 30 PNG. Drawn, columns 21 to 39 are orange, 570 of its 1200 pixels; otherwise all are
// black, which the tool reports as blank with #000000.
std::vector<std::uint8_t> picture(bool drawn) {
  runtime::render::Image image(40, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) image.row(y)[x] = drawn && x > 20 ? 0xFFFF8800 : 0xFF000000;
  }
  return runtime::render::PngEncoder::encode(image);
}

// The tool waits until the app has drawn: a blank photo (the app's first frames) is asked for
// again; with --after it asks once, when told, and says what it got.
TEST(CaptureToolTest, WaitsForADrawnPictureAndSaysWhetherItIsBlank) {
  const fs::path out = tests::binaryTree() / "e2e-capture" / "tool";
  fs::create_directories(out);
  const std::vector<std::vector<std::uint8_t>> pictures = {picture(false), picture(false),
                                                           picture(true)};
  // Options, expected number of requests and expected words. Without options two blank pictures
  // are turned down and the third is kept; with --after the first one is kept although it is
  // blank.
  const std::tuple<std::string, int, std::string> cases[] = {
      {"", 3, "blank: no"},
      {"--after 100", 1, "blank: yes, every pixel #000000"},
  };
  for (const auto& [options, asks, said] : cases) {
    SCOPED_TRACE(options);
    CaptureTool tool(out / "photo.png", options);
    ASSERT_GT(tool.port(), 0);
    // Declared after the tool, so its socket closes before the tool's destructor waits for the
    // child.
    PhotoAnswers app(tool.port());
    EXPECT_EQ(app.serve(pictures), asks);
    ASSERT_TRUE(tests::runtime::system::advanceUntil([] {}, [&] { return tool.ended(); },
                                                     std::chrono::seconds(30)));
    const int status = tool.finish();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tool.output();
    EXPECT_NE(tool.output().find("photo: 40x30 pixels"), std::string::npos) << tool.output();
    EXPECT_NE(tool.output().find(said), std::string::npos) << tool.output();
    std::ifstream in(out / "photo.png", std::ios::binary);
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)), {});
    // The saved file must equal the last picture sent, byte for byte: pictures[2] after three
    // requests, pictures[0] after one. Both cases write the same path, so the second must replace
    // the first's file.
    EXPECT_EQ(written, pictures[static_cast<std::size_t>(asks - 1)]);
  }
}

}  // namespace
