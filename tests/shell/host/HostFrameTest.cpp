/*
 * Runs the host frame in a headless player and checks the order in which it sets up the bridge,
 * the content loader, the ad manager and the game-ready event. Further tests cover its answers to
 * the back key, cross-promotion, deactivation, uncaught errors, picture saving, the joypad and
 * photo requests. A typical test calls placedFrame(), then arrive() once the cross-promotion list
 * should be there. The module is loaded once per process while services are new for each test, and
 * tests that change GameInfo::host() or Screen set them back themselves.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "kit/ads/AdConfig.h"
#include "kit/ads/AdManager.h"
#include "kit/services/CaptureFrameParser.h"
#include "kit/services/ServerMgr.h"
#include "kit/services/ShareUtil.h"
#include "kit/services/SoundManager.h"
#include "kit/services/VirtualCrossController.h"
#include "resources/Console.h"
#include "resources/Locale.h"
#include "resources/Res.h"
#include "resources/ResManager.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/events/UncaughtErrorEvent.h"
#include "runtime/extensions/AdMob.h"
#include "runtime/media/AudioEngine.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/module/PackageWriter.h"
#include "runtime/render/ImageDecoder.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Files.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/PhotoAlbum.h"
#include "runtime/system/RuntimeFacts.h"
#include "runtime/system/SaveFile.h"
#include "shell/host/KitGlobals.h"
#include "shell/host/frame02.h"
#include "shell/log/LogImpl.h"
#include "shell/settings/DebugBuild.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/Screen.h"
#include "shell/settings/SystemUtil.h"
#include "tests/kit/promotion/PromotionArt.h"
#include "tests/runtime/net/LoopbackPeer.h"
#include "tests/runtime/system/advanceUntil.h"

namespace shell::host {
namespace {

using runtime::events::Event;
using runtime::events::KeyboardEvent;
using runtime::system::NativeApplication;
using runtime::system::NativeDialog;
using shell::settings::GameInfo;

// The host frame with the cross-promotion request held back, so a test decides when the list
// arrives.
class TestFrame : public frame02 {
 public:
  // Hands the frame's own handler a bare resource, as if the request had just been answered.
  void arrive() { fillCrossAd(std::make_shared<resources::Res>("cp")); }
  std::string requested;

 protected:
  // Keeps the address the frame built, so a test can check its query, and sends nothing.
  void loadCP(const std::string& url) override { requested = url; }
};

// The host module: the frame's symbol, the promotion art and a small game content package with
// a root clip.
void loadHostModule(runtime::driver::HeadlessHost& host) {
  // Holds for the whole process, not for one test: the fixture calls this before every test, and
  // only the first call builds and loads the packages.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  runtime::module::PackageWriter game;
  game.add("library.json", std::string(R"({"root":"Root","symbols":{"Root":{"frames":1}}})"));
  runtime::module::PackageWriter frame;
  nlohmann::json symbols = {{"frame02", {{"class", "frame02"}}},
                            {"content", {{"data", "game.pkg"}}}};
  // Has to come before library.json is written, because the art adds its own symbols to the same
  // object.
  tests::kit::promotion::addPromotionArt(frame, symbols);
  frame.add("library.json", nlohmann::json{{"symbols", symbols}}.dump());
  // The game is a package inside the package: the "content" symbol names this file as its data.
  frame.add("game.pkg", game.finish());
  auto loader = std::make_shared<runtime::module::ModuleLoader>();
  loader->load("frame02.swf", frame.finish());
  host.advanceFrames(1);
  // A fatal assertion returns from the function it stands in, which is why this helper returns
  // void.
  ASSERT_TRUE(loader->error().empty()) << loader->error();
}

class HostFrameTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    // Done before the sink is set, so lines written during the load do not show up in console.
    loadHostModule(host);
    std::filesystem::create_directories(dir);
    runtime::system::Files::setInstallDirectory(dir);
    // Both addresses become a relative file name, and the directory made above holds no such file.
    kit::ads::AdConfig::apiEN = kit::ads::AdConfig::apiCN = "missing-{0}.json";
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    KitGlobals::defineHostNames();
    NativeDialog::reset();
  }
  void TearDown() override {
    // A debug-mode frame made the capture link; the next test starts without one.
    NativeDialog::reset();
    kit::ads::AdConfig::apiEN = kit::ads::AdConfig::apiCN = "";
    // console is declared after host and so is destroyed before it. The sink has to go first, or a
    // line written while the host shuts down would reach a vector that no longer exists.
    resources::Console::setSink(nullptr);
    // The install directory is let go before the folder behind it is deleted.
    runtime::system::Files::setInstallDirectory({});
    std::filesystem::remove_all(dir);
  }

  // Two frames are enough for the game content to start: contentRoot() is set when this returns,
  // and the joypad test relies on that.
  std::shared_ptr<TestFrame> placedFrame() {
    auto frame = AppFrameBase::create<TestFrame>();
    host.player().stage().addChild(frame);
    host.advanceFrames(2);
    return frame;
  }

  // Returns false when a listener cancelled the key's default action and true when the key was
  // left alone.
  bool backKey() {
    KeyboardEvent key(KeyboardEvent::KEY_DOWN);
    key.keyCode = NativeApplication::BACK_KEY;
    return NativeApplication::instance()->dispatchKey(key);
  }

  runtime::display::Stage& stage() { return host.player().stage(); }

  // The process id keeps test programs running at the same time out of each other's folder.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("plumerina-host-" + std::to_string(::getpid()));
  // Declared after serviceContext, so the host is built with the fresh services in place and is
  // gone before they are.
  runtime::driver::HeadlessHost host{800, 600};
  std::vector<std::string> console;
};

TEST_F(HostFrameTest, StepsOnTheStageInTheirOrder) {
  auto frame = AppFrameBase::create<TestFrame>();
  EXPECT_TRUE(KitGlobals::qxapi()->has("showAD"));  // the bridge before the stage
  ASSERT_TRUE(frame->content());
  // Between the two handlers: the content is loading, the ad manager not yet made.
  bool betweenSeen = false;
  // Priority -1 puts this listener after the frame's first handler, which has set the loader and
  // the frame rate, and before the one that makes the ad manager. With another priority the checks
  // inside could see a different stage of the setup.
  frame->addEventListener(
      Event::ADDED_TO_STAGE,
      [&](Event&) {
        betweenSeen = true;
        EXPECT_TRUE(frame->loader());
        EXPECT_DOUBLE_EQ(stage().frameRate(), 60);
        EXPECT_FALSE(frame->adManager());
      },
      false, -1);
  int ready = 0;
  // Listens on the stage, not the frame, so it hears the event only because it bubbles. The
  // content's root must already be a child of the frame by then.
  stage().addEventListener(AppFrameBase::GAME_READY, [&](Event& event) {
    ++ready;
    EXPECT_TRUE(event.bubbles());
    ASSERT_TRUE(frame->contentRoot());
    EXPECT_EQ(frame->contentRoot()->parent(), frame.get());
  });
  // Both of the frame's handlers run inside this call: the ad manager is checked below before any
  // frame has been advanced.
  stage().addChild(frame);
  EXPECT_TRUE(betweenSeen);
  EXPECT_NE(std::find(console.begin(), console.end(), "[GA]:gameload"), console.end());
  ASSERT_TRUE(frame->adManager());
  EXPECT_EQ(frame->adManager()->parent(), frame.get());
  EXPECT_EQ(stage().scaleMode(), "exactFit");
  EXPECT_EQ(stage().align(), "TL");
  // rfind with position 0 matches only at the start, so this is a prefix test that leaves the
  // value after "o=" open.
  EXPECT_EQ(frame->requested.rfind(GameInfo::host().publisherBase + "/ad/get-ad.php?i=217&o=", 0),
            0u);
  EXPECT_NE(frame->requested.find("&c=default"), std::string::npos);
  // Placing the frame is not enough; the event comes while the next frames run, and once only.
  EXPECT_EQ(ready, 0);
  host.advanceFrames(3);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(AppFrameBase::instance(), frame);
}

TEST_F(HostFrameTest, TheFrameMadeLastIsTheInstanceBeforeItIsPlaced) {
  auto first = AppFrameBase::create<TestFrame>();
  EXPECT_EQ(AppFrameBase::instance(), first);
  auto second = AppFrameBase::create<TestFrame>();
  EXPECT_EQ(AppFrameBase::instance(), second);
  // Placing the older frame and letting it run must not take the instance back from the newer one.
  stage().addChild(first);
  host.advanceFrames(2);
  EXPECT_EQ(AppFrameBase::instance(), second);
}

// Made where the stage is known, a frame measures the screen and reads the debug marker itself;
// made as the shell makes it, it leaves both to the shell.
TEST_F(HostFrameTest, AFrameMadeWhereTheStageIsKnownMeasuresTheScreenAndReadsTheMarker) {
  // The marker is an empty file, so its presence alone turns debug mode on.
  std::ofstream(dir / settings::DebugBuild::MARKER) << "";
  for (const bool known : {false, true}) {
    SCOPED_TRACE(known);
    // Both settings go back to their start in each round, so the second cannot pass on values left
    // by the first.
    settings::Screen::reset();
    GameInfo::host().setDebug(false);
    auto frame = AppFrameBase::create<TestFrame>(known ? &stage() : nullptr);
    // A width of 1 is the unmeasured state after reset; 800 is the width of the fixture's host.
    EXPECT_EQ(settings::Screen::STAGE_WIDTH, known ? 800 : 1);
    EXPECT_EQ(GameInfo::host().isDebug(), known);
  }
  GameInfo::host().setDebug(false);
  settings::Screen::reset();
}

TEST_F(HostFrameTest, BackKeyTableAndExitDialog) {
  auto frame = placedFrame();
  EXPECT_FALSE(backKey());  // the key's default is cancelled
  ASSERT_EQ(frame->exitDialogs().size(), 1u);
  const auto& dialog = frame->exitDialogs()[0];
  EXPECT_EQ(dialog->title(), "退出游戏");
  EXPECT_EQ(dialog->message(), "确认要退出游戏么？");
  EXPECT_EQ(dialog->buttons(), (std::vector<std::string>{"确定", "取消"}));
  EXPECT_FALSE(frame->canExit());

  // Until the list arrives, a press opens the exit dialog directly. From here the first press
  // shows the cross-promotion window and sets canExit, leaving the dialog count at 1, and only the
  // presses after it open dialogs.
  frame->arrive();
  EXPECT_TRUE(GameInfo::host().cpEnabled);
  backKey();
  EXPECT_TRUE(frame->canExit());
  EXPECT_EQ(frame->exitDialogs().size(), 1u);
  EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), frame->window());

  // canExit is now set, so both presses go to the dialog: 1 + 2 = 3.
  backKey();
  backKey();  // a new dialog at every press, also while one shows
  EXPECT_EQ(frame->exitDialogs().size(), 3u);
  EXPECT_EQ(NativeDialog::openDialogs().size(), 3u);

  // Any code other than the back key passes through: its default is kept and no dialog opens.
  KeyboardEvent other(KeyboardEvent::KEY_DOWN);
  other.keyCode = 65;
  EXPECT_TRUE(NativeApplication::instance()->dispatchKey(other));
  EXPECT_EQ(frame->exitDialogs().size(), 3u);

  // Set to something other than NORMAL, so the check at the end shows that exiting restores it.
  NativeApplication::instance()->setSystemIdleMode(NativeApplication::IdleMode::KEEP_AWAKE);
  // The number is the button's index: 1 is 取消, which leaves the program running and canExit set,
  // and 0 is 确定, which ends it with code 0.
  NativeDialog::answer(1);
  host.advanceFrames(1);
  EXPECT_FALSE(host.exitCode());
  EXPECT_TRUE(frame->canExit());
  NativeDialog::answer(0);
  host.advanceFrames(1);
  EXPECT_EQ(host.exitCode(), std::optional<int>(0));
  EXPECT_EQ(NativeApplication::instance()->systemIdleMode(), NativeApplication::IdleMode::NORMAL);
  // arrive() switched this on in the shared settings.
  GameInfo::host().cpEnabled = false;
}

TEST_F(HostFrameTest, DialogTextsAreMarkedInDebugModeWithoutATable) {
  GameInfo::host().setDebug(true);
  auto frame = placedFrame();
  // Debug mode has to be on at the press, because the dialog takes its texts when it is made. It
  // keeps them marked after the mode is switched off.
  backKey();
  GameInfo::host().setDebug(false);
  ASSERT_EQ(frame->exitDialogs().size(), 1u);
  EXPECT_EQ(frame->exitDialogs()[0]->title(), "**退出游戏**");
  EXPECT_EQ(frame->exitDialogs()[0]->buttons()[1], "**取消**");
}

TEST_F(HostFrameTest, ShowCrossPromotionOnlyOnceTheListIsThere) {
  auto frame = placedFrame();
  const int children = stage().numChildren();
  // Without the list the request does nothing: no window is made and the stage keeps its number of
  // children.
  kit::ads::AdManager::moregames();
  EXPECT_EQ(stage().numChildren(), children);
  EXPECT_FALSE(frame->window());
  frame->arrive();
  stage().dispatchEvent(Event(kit::ads::AdManager::SHOW_CROSS_PROMOTION));
  EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), frame->window());
  // Covers the window, so that the next request has to bring it back to the top.
  auto other = std::make_shared<runtime::display::Sprite>();
  stage().addChild(other);
  kit::ads::AdManager::moregames();
  EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), frame->window());
  // A window opened this way does not count as the first back press, so the next press would not
  // yet go to the exit dialog.
  EXPECT_FALSE(frame->canExit());
  GameInfo::host().cpEnabled = false;
}

TEST_F(HostFrameTest, DeactivationPausesTheKitsSounds) {
  kit::services::SoundManager::initialize();
  kit::services::SoundManager::playAmbient(runtime::value::Value(
      std::make_shared<runtime::media::Sound>(std::make_shared<const runtime::media::SoundData>(
                                                  1000, 1, std::vector<std::int16_t>(100)),
                                              "bg")));
  auto frame = placedFrame();
  // The ambient sound was started before the frame was placed. Losing activation takes its channel
  // away, and regaining it gives it a channel again.
  NativeApplication::instance()->setActive(false);
  EXPECT_FALSE(kit::services::SoundManager::ambientChannel());
  NativeApplication::instance()->setActive(true);
  EXPECT_TRUE(kit::services::SoundManager::ambientChannel());
}

TEST_F(HostFrameTest, UncaughtErrorsAreWrittenAndTheProgramGoesOn) {
  auto frame = placedFrame();
  // Emptied so that the last line can come only from the report below.
  console.clear();
  NativeApplication::instance()->reportUncaughtError("boom");
  ASSERT_FALSE(console.empty());
  EXPECT_NE(console.back().find("boom"), std::string::npos);
}

TEST_F(HostFrameTest, SaveToLocalKeepsTheScreenOnEverySystem) {
  // Differs from the host's 800 by 600, so the size of the saved picture shows that it follows
  // Screen and not the window.
  settings::Screen::STAGE_WIDTH = 400;
  settings::Screen::STAGE_HEIGHT = 300;
  runtime::system::Files::setStorageDirectory(dir / "storage");
  runtime::system::SaveFile::setDirectory(dir / "pictures");
  NativeDialog::setMode(NativeDialog::Mode::HEADLESS);
  auto frame = placedFrame();
  // Counts a folder's entries, or gives 0 when it cannot be opened: with an error_code the
  // iterator reports the failure instead of throwing.
  const auto count = [](const std::filesystem::path& folder) {
    std::error_code missing;
    const auto entries = std::filesystem::directory_iterator(folder, missing);
    return missing ? 0 : std::distance(begin(entries), end(entries));
  };
  for (const char* os : {"Android 10", "Linux 6.1.0"}) {
    SCOPED_TRACE(os);
    runtime::system::RuntimeFacts::setOs(os);
    const auto result = KitGlobals::qxapi()->call("saveToLocal");
    EXPECT_TRUE(result.truthy());
  }
  runtime::system::RuntimeFacts::clearOverrides();
  // The two saves leave one picture in the album, one in the save directory and one open dialog in
  // all, so the system name decides where a picture goes.
  EXPECT_EQ(count(runtime::system::PhotoAlbum::directory()), 1);
  EXPECT_EQ(NativeDialog::openDialogs().size(), 1u);
  ASSERT_EQ(count(dir / "pictures"), 1);
  const auto png = runtime::system::Files::read(dir / "pictures" / "picture.png");
  const auto size = runtime::render::ImageDecoder::probe(png.view());
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 400);
  EXPECT_EQ(size->height, 300);
  settings::Screen::reset();
  // Both directories lie inside dir, which TearDown deletes without setting these two back.
  runtime::system::SaveFile::setDirectory({});
  runtime::system::Files::setStorageDirectory({});
}

TEST_F(HostFrameTest, OneJoypadForBothStartsAndSetJoypadFalseLeavesNone) {
  using kit::services::VirtualCrossController;
  // Set before the frame is placed, since the pad is made during the starts.
  GameInfo::host().joyPadEnabled = "1";
  std::vector<std::uint32_t> keys;
  stage().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& event) {
    keys.push_back(static_cast<KeyboardEvent&>(event).keyCode);
  });
  auto frame = placedFrame();
  ASSERT_TRUE(frame->contentRoot());  // both starts have run
  // Counts the pads that are on the stage itself, where a second start would show up as a second
  // child.
  const auto pads = [&] {
    int count = 0;
    for (int i = 0; i < stage().numChildren(); ++i) {
      count += dynamic_cast<VirtualCrossController*>(stage().getChildAt(i).get()) != nullptr;
    }
    return count;
  };
  EXPECT_EQ(pads(), 1);
  ASSERT_EQ(frame->joypad(), VirtualCrossController::instance());
  // 87 is the code of W, the first key in the default map W,S,A,D and so on.
  EXPECT_EQ(VirtualCrossController::keyMap().at("up")->key, 87u);  // from joypad_map
  // The pad answers until the game switches it off.
  auto& pad = *frame->joypad();
  // A point 0.8 of the radius to the right of the centre, turned into stage coordinates because
  // the input takes those. It lies in the direction of D, code 68.
  const auto onPad = pad.cross()->localToGlobal({pad.center.x + 0.8 * pad.R, pad.center.y});
  host.player().input().pointerDown(onPad);
  host.advanceFrames(1);
  host.player().input().pointerUp(onPad);
  EXPECT_EQ(keys, std::vector<std::uint32_t>{68});
  KitGlobals::qxapi()->set("joypad", runtime::value::Value(false));
  EXPECT_EQ(pads(), 0);
  keys.clear();
  // The same point that gave a key before; with the pad gone, three frames of holding it give
  // none.
  host.player().input().pointerDown(onPad);
  host.advanceFrames(3);
  host.player().input().pointerUp(onPad);
  EXPECT_TRUE(keys.empty());
  GameInfo::host().joyPadEnabled = "0";
}

// Stands outside the fixture because it needs a host of another size. The services are made first
// here too, so they outlive the host.
TEST(HostFrameScreenshotTest, StageDrawnScaledToTheScreen) {
  auto serviceContext = runtime::services::ServicesContext::fresh();
  runtime::driver::HeadlessHost host(480, 800);
  loadHostModule(host);
  // Taller and wider than the 480 by 800 stage, by factors that differ: 540 / 480 = 1.125 across
  // and 960 / 800 = 1.2 down.
  settings::Screen::STAGE_WIDTH = 540;
  settings::Screen::STAGE_HEIGHT = 960;
  KitGlobals::defineHostNames();
  auto frame = AppFrameBase::create<frame02>();
  auto square = std::make_shared<runtime::display::Sprite>();
  square->graphics().beginFill(0xff0000);
  square->graphics().drawRect(0, 0, 100, 100);
  host.player().stage().addChild(frame);
  // Added after the frame, so it is drawn above it.
  host.player().stage().addChild(square);
  auto picture = AppFrameBase::screenshot();
  // Put back before the first ASSERT, which could leave the test early.
  settings::Screen::reset();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 540);
  EXPECT_EQ(picture->height(), 960);
  EXPECT_FALSE(picture->transparent());
  // The 100 by 100 square becomes 112.5 by 120. So (110, 118) is still red, (114, 50) is just past
  // its right edge and (50, 123) just below its bottom.
  EXPECT_EQ(picture->getPixel(110, 118), 0xff0000u);
  EXPECT_EQ(picture->getPixel(114, 50), 0x000000u);
  EXPECT_EQ(picture->getPixel(50, 123), 0x000000u);
}

}  // namespace
}  // namespace shell::host

namespace shell::host {
namespace {

// Off iOS a photo is taken twice, once by the key and once by a command sent over the socket, and
// both must have the same form. On iOS no link may be opened at all.
TEST_F(HostFrameTest, DebugPhotoOnF2AndOnRequestUnlessOnIOS) {
  for (const char* platform : {"LNX 1,0,0,0", "IOS 16,0,0,0"}) {
    SCOPED_TRACE(platform);
    const bool ios = std::string(platform).starts_with("IOS");
    runtime::system::RuntimeFacts::setVersion(platform);
    settings::SystemUtil::reset();
    GameInfo::host().setDebug(true);
    // The link's trace lines go to the log file too.
    runtime::system::Files::setStorageDirectory(dir / "storage");
    tests::runtime::net::LoopbackPeer tool;
    // Set before the frame is made, because a frame made in debug mode opens the link.
    kit::services::ServerMgr::setPort(tool.port());
    auto frame = placedFrame();
    const auto takeF2 = [&] {
      // The key acts when it is released, so a KEY_UP is sent.
      KeyboardEvent f2(KeyboardEvent::KEY_UP);
      f2.keyCode = AppFrameBase::PHOTO_KEY;
      stage().dispatchEvent(f2);
    };
    std::vector<std::string> photos;
    if (ios) {
      takeF2();
      host.advanceFrames(3);
      // Debug mode and the key together bring no connection to the peer.
      EXPECT_FALSE(tool.connectionWaiting(200));
    } else {
      // The link is a real socket, so the frames run until it is up, with a time limit, instead of
      // for a fixed number.
      ASSERT_TRUE(tests::runtime::system::advanceUntil(
          [&] { host.advanceFrames(1); },
          [] { return kit::services::ServerMgr::getInstance()->connected(); },
          std::chrono::seconds(20)));
      tool.accept();
      takeF2();
      // No frame is advanced between the key and this read, whereas the photo asked for by command
      // needs frames to run before it comes.
      photos.push_back(tool.receive(2000));
      runtime::value::ByteArray command;
      command.writeUTF("photo");
      const auto request = kit::services::CaptureFrameParser::frame(
          kit::services::CaptureFrameParser::COMMAND, command.view());
      tool.send(std::string(request.begin(), request.end()));
      std::string reply;
      // Stops at the first bytes received. A stream may deliver a photo in pieces, so one more
      // read below collects the rest.
      tests::runtime::system::advanceUntil([&] { host.advanceFrames(1); },
                                           [&] { return !(reply = tool.receive(10)).empty(); },
                                           std::chrono::seconds(20));
      photos.push_back(reply + tool.receive(200));
    }
    GameInfo::host().setDebug(false);
    // Frame first, then the old services, then new ones: the second round has to start as the
    // first did, and new services need the host names defined again.
    stage().removeChild(frame.get());
    frame.reset();
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    KitGlobals::defineHostNames();
    runtime::system::Files::setStorageDirectory({});
    shell::log::LogImpl::reset();
    runtime::system::RuntimeFacts::clearOverrides();
    settings::SystemUtil::reset();
    if (ios) continue;
    // Checked after the cleanup, so a failure here cannot leave debug mode or the overrides on.
    ASSERT_EQ(photos.size(), 2u);
    for (const std::string& photo : photos) {
      runtime::value::ByteArray frameBytes{std::string_view(photo)};
      ASSERT_GT(frameBytes.length(), 6u);
      EXPECT_EQ(frameBytes.readUnsignedShort(), kit::services::CaptureFrameParser::PHOTO);
      // The header is a 2-byte type and a 4-byte length, 6 bytes in all, and the length does not
      // count them. The application id follows as a string with its own length, and then the PNG
      // data.
      EXPECT_EQ(frameBytes.readUnsignedInt(), photo.size() - 6);
      EXPECT_EQ(frameBytes.readUTF(), GameInfo::host().app_id.value_or(""));
      const std::uint8_t signature[] = {0x89, 'P', 'N', 'G'};
      for (std::uint8_t byte : signature) {
        // readByte gives a signed value, so 0x89 arrives as -119 and matches 137 only after the
        // cast.
        EXPECT_EQ(static_cast<std::uint8_t>(frameBytes.readByte()), byte);
      }
    }
  }
}

}  // namespace
}  // namespace shell::host
