/*
 * These tests run the host frame against a local publisher server and check the cross-promotion:
 * its list and icon sheet, the window, the gift boxes, the parental gate and the back key. A test
 * may change the list, the sheet or the window's draw after SetUp; start() then launches the
 * server and the frame, and until() waits for the promotion to become available. What the window
 * shows is judged by colours, as the sheet's apps have known backgrounds. Settings, recorded
 * browser requests and the draw are process-wide, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "kit/ads/AdManager.h"
#include "kit/promotion/CrossPromotionWindow.h"
#include "kit/promotion/GiftBox.h"
#include "kit/promotion/Managed.h"
#include "kit/promotion/ParentalGate.h"
#include "kit/promotion/PromotionEntryNative.h"
#include "resources/Console.h"
#include "resources/ResManager.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/extensions/AdMob.h"
#include "runtime/extensions/AdNetwork.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/render/PngEncoder.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Browser.h"
#include "runtime/system/Files.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/host/KitGlobals.h"
#include "shell/host/frame02.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/Screen.h"
#include "shell/settings/SystemUtil.h"
#include "tests/e2e/HostModule.h"
#include "tests/runtime/net/PublisherServerProcess.h"
#include "tests/runtime/system/advanceUntil.h"

namespace {

namespace fs = std::filesystem;
using kit::promotion::CrossPromotionWindow;
using runtime::display::Sprite;
using shell::host::frame02;
using shell::settings::GameInfo;
using tests::runtime::net::PublisherServerProcess;

// The background colours of the shipped icon sheet's apps, in sheet order.
constexpr std::uint32_t APP_COLOURS[] = {0xFF8FB8, 0x8E6BD8, 0x5CC8FF, 0x6ED39A,
                                         0xFFB347, 0xFF6B6B, 0x4DD0C8, 0xC78BFF,
                                         0xFFD45C, 0x3F5BA9, 0xFF7FD0, 0x9BCB3C};

// Compares blue, green and red one by one and ignores alpha. A channel may differ by 4, which
// leaves room for scaling and blending: 0x8E against 0x92 passes, against 0x93 it does not.
bool near(std::uint32_t pixel, std::uint32_t rgb) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF);
    const int b = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(a - b) > 4) return false;
  }
  return true;
}

// The host frame on a portrait screen measured as the shell measures it, against the test
// server with a reply folder of the test's own; the window's draw fixed unless a test sets it.
class PromoRun : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  // Also called by hand between the cases of a test. Nothing is started yet, so a test can still
  // change replies and the draw.
  void SetUp() override {
    out = tests::binaryTree() / "e2e-promo" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Cases of one test run in turn: the shots of earlier ones stay.
    static fs::path last;
    // The static remembers the folder of the previous call. Another test, or the first one in the
    // process, clears its folder; a further case of the same test keeps it.
    if (out != last) fs::remove_all(out);
    last = out;
    replies = out / "replies";
    // Unlike the shots, the replies are renewed for each case, since a case may have overwritten
    // them and the copy below fails on files that exist.
    fs::remove_all(replies);
    fs::create_directories(out);
    fs::copy(PublisherServerProcess::shippedReplies(), replies, fs::copy_options::recursive);
    runtime::system::Files::setInstallDirectory(tests::binaryTree() / "app");
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    runtime::extensions::AdNetwork::setLog([](const std::string&) {});
    // Pages the app wants to open are kept in a list that the tests read.
    runtime::system::Browser::setRecording(true);
    // With this draw the window begins with the first app, which is what the tests comparing cell
    // i with colour i rely on. A test that wants another draw must set it after SetUp.
    CrossPromotionWindow::setRandom([] { return 0.9; });
  }

  void TearDown() override {
    frame.reset();
    host.reset();
    CrossPromotionWindow::setRandom(nullptr);
    resources::Console::setSink(nullptr);
    // The tests compare the absolute number of requests, so none may be left over.
    runtime::system::Browser::clearRequests();
    runtime::system::Files::setInstallDirectory({});
    runtime::system::NativeDialog::reset();
    runtime::system::RuntimeFacts::clearOverrides();
    shell::settings::SystemUtil::reset();
    shell::settings::Screen::reset();
    GameInfo::host().cpEnabled = false;
    GameInfo::host().parentalGate = "0";
    GameInfo::host().setPublisherBase(GameInfo::DEFAULT_PUBLISHER);
    shell::host::KitGlobals::defineHostNames();
  }

  // The shipped list is already in place in the copied folder, hence the overwrite option. Call it
  // before start().
  void useList(int links) {
    fs::copy_file(replies / "cp" / "lists" / ("links-" + std::to_string(links) + ".json"),
                  replies / "ad" / "get-ad.php", fs::copy_options::overwrite_existing);
  }

  // The screen is measured before the frame is made, as the promotion window is laid out from it,
  // and the measuring needs the stage of the new host. The ready listener is also added before the
  // frame, so that the event cannot slip by.
  void start(int width = 480, int height = 800, std::vector<std::string> serverArguments = {}) {
    runtime::system::RuntimeFacts::setLanguage("en");
    shell::settings::SystemUtil::reset();
    serverArguments.insert(serverArguments.begin(), {"--replies", replies.string()});
    server = std::make_unique<PublisherServerProcess>(serverArguments);
    ASSERT_TRUE(GameInfo::host().setPublisherBase(server->url("")));
    host = std::make_unique<runtime::driver::HeadlessHost>(width, height);
    tests::e2e::loadHostModule(*host);
    shell::settings::Screen::initialize(stage());
    stage().addEventListener(shell::host::AppFrameBase::GAME_READY,
                             [this](runtime::events::Event&) { ++gameReady; });
    frame = std::dynamic_pointer_cast<frame02>(
        runtime::module::ApplicationDomain::current()->create("frame02"));
    ASSERT_TRUE(frame);
    stage().addChild(frame);
  }

  runtime::display::Stage& stage() { return host->player().stage(); }

  // Frames until the condition holds, giving the server real time to answer.
  bool until(const std::function<bool()>& condition, int ms = 20000) {
    // The limit is real time. A short one serves checks that expect false, because those wait
    // until it has run out.
    return tests::runtime::system::advanceUntil([this] { host->advanceFrames(1); }, condition,
                                                std::chrono::milliseconds(ms));
  }

  std::optional<int> script(const std::string& text) {
    return tests::e2e::runScript(*host, out, text, "promo-e2e");
  }
  runtime::render::Image shot(const std::string& name) {
    return tests::e2e::shot(*host, out, name);
  }

  int requestsFor(const std::string& path) const {
    int n = 0;
    for (const auto& request : server->requests()) n += request["path"] == path;
    return n;
  }

  // Null while the frame has no window, so wait for the promotion before using it or cellPoint().
  std::shared_ptr<CrossPromotionWindow> window() const {
    return std::dynamic_pointer_cast<CrossPromotionWindow>(frame->window());
  }

  // A stage point inside the icon of cell i, 12 panel pixels from its top-left corner.
  runtime::geom::Point cellPoint(int i) const {
    // Four cells to a row: cell 5 is column 1 (5 % 4) of row 1 (5 / 4). The point is worked out in
    // the panel's own coordinates and then converted, so it fits whatever size and place the
    // window has on the screen.
    const double x = CrossPromotionWindow::CELL_X + CrossPromotionWindow::CELL_STEP_X * (i % 4);
    const double y = CrossPromotionWindow::CELL_Y + CrossPromotionWindow::CELL_STEP_Y * (i / 4);
    return window()->container()->localToGlobal({x + 12, y + 12});
  }

  std::uint32_t pixelAt(const runtime::render::Image& image, const runtime::geom::Point& p) {
    return image.pixel32(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  fs::path out;
  fs::path replies;
  std::unique_ptr<PublisherServerProcess> server;
  std::unique_ptr<runtime::driver::HeadlessHost> host;
  std::shared_ptr<frame02> frame;
  std::vector<std::string> console;
  int gameReady = 0;
};

TEST_F(PromoRun, ListAndSheetOnceThenTheWindowOverTheGame) {
  // The list comes a little late, so the promotion objects are seen hidden first.
  start(480, 800, {"--mode", "/ad/get-ad.php=delay:300"});
  auto thumb = std::make_shared<Sprite>();
  thumb->setName("thumb");
  // The rectangle covers the whole screen with one known colour. It serves as the game behind the
  // window, both for measuring the dimming and for counting the presses that get through.
  thumb->graphics().beginFill(0x33AA33);
  thumb->graphics().drawRect(0, 0, 480, 800);
  int gamePresses = 0;
  thumb->addEventListener(runtime::events::MouseEvent::MOUSE_DOWN,
                          [&](runtime::events::Event&) { ++gamePresses; });
  stage().addChildAt(thumb, 1);
  // From here on the kit controls whether this sprite is visible, like the gift boxes below.
  shell::host::KitGlobals::qxapi()->call("sdk_manage", {runtime::value::Value(thumb)});
  auto gift =
      runtime::module::ApplicationDomain::current()->create(kit::promotion::GiftBox::SYMBOL);
  gift->setName("gift");
  // Below the banner, which spans this phone's width.
  gift->setY(400);
  stage().addChild(gift);
  // The gift box of a GPU-drawn scene, made of the embedded atlas.
  auto gpuGift = kit::promotion::GiftBox::get();
  gpuGift->setX(400);
  stage().addChild(gpuGift);
  // The game is ready while the delayed list is still on its way, which is the moment to see the
  // objects hidden.
  ASSERT_TRUE(until([&] { return gameReady == 1; }));
  EXPECT_FALSE(thumb->visible());
  EXPECT_FALSE(gift->visible());
  EXPECT_FALSE(gpuGift->visible());

  ASSERT_TRUE(until([&] { return frame->canShowPromo(); }));
  EXPECT_TRUE(GameInfo::host().cpEnabled);
  EXPECT_TRUE(thumb->visible());
  EXPECT_TRUE(gift->visible());
  EXPECT_TRUE(gpuGift->visible());
  EXPECT_EQ(requestsFor("/ad/get-ad.php"), 1);
  EXPECT_EQ(requestsFor("/cp/icons.png"), 1);
  // The window is built by now but not on the stage; it waits until somebody asks for it.
  EXPECT_FALSE(window()->stage());

  // Asked for through the bridge, as the game's promotion buttons do.
  shell::host::KitGlobals::qxapi()->call("promote");
  // The last child is drawn on top, so the window lies over the sprite and the gift boxes added
  // before.
  ASSERT_EQ(stage().getChildAt(stage().numChildren() - 1), window());
  const auto picture = shot("window");
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(near(pixelAt(picture, cellPoint(i)), APP_COLOURS[i]))
        << "cell " << i << ": " << std::hex << pixelAt(picture, cellPoint(i));
  }
  // Dimmed around the panel.
  EXPECT_TRUE(near(picture.pixel32(240, 150), 0x33AA33 >> 1 & 0x7F7F7F));

  // Presses reach nothing under the window; an icon's click opens its page.
  const auto first = cellPoint(0);
  EXPECT_EQ(
      script("tap " + std::to_string(first.x) + " " + std::to_string(first.y) + "\ntap 240 150\n"),
      std::nullopt);
  EXPECT_EQ(gamePresses, 0);
  // One request for two taps: the tap beside the panel opens nothing.
  ASSERT_EQ(runtime::system::Browser::requests().size(), 1u);
  EXPECT_EQ(runtime::system::Browser::requests()[0].target,
            server->url("/cp/apps/tutu-designer.html"));
  EXPECT_TRUE(window()->stage());

  EXPECT_EQ(script("tap //cpWindow/button\nframes 1\n"), std::nullopt);
  EXPECT_FALSE(window()->stage());
  EXPECT_EQ(script("tap 240 150\n"), std::nullopt);
  // The same point now reaches the game, so the zero above was the window's doing.
  EXPECT_EQ(gamePresses, 1);

  // The first back key shows the window again, the second asks to exit.
  EXPECT_EQ(script("key BACK\nframes 1\nexpect //cpWindow visible\nshot back\n"), std::nullopt);
  EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), window());
  EXPECT_TRUE(frame->exitDialogs().empty());
  EXPECT_EQ(script("key BACK\nframes 1\nanswer 1\nframes 1\n"), std::nullopt);
  EXPECT_EQ(frame->exitDialogs().size(), 1u);
  // Showing the window again uses the sheet already fetched.
  EXPECT_EQ(requestsFor("/cp/icons.png"), 1);

  // Both gift boxes ask for the window: the timeline one by a click, the atlas one by a touch.
  EXPECT_EQ(script("tap //cpWindow/button\nframes 1\ntap //gift\nframes 1\n"), std::nullopt);
  EXPECT_TRUE(window()->stage());
  EXPECT_EQ(script("tap //cpWindow/button\nframes 1\n"), std::nullopt);
  gpuGift->dispatchEvent(runtime::events::TouchEvent(runtime::events::TouchEvent::TOUCH_END));
  // The end of a touch must not open the window; only its beginning does.
  EXPECT_FALSE(window()->stage());
  gpuGift->dispatchEvent(runtime::events::TouchEvent(runtime::events::TouchEvent::TOUCH_BEGIN));
  EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), window());
}

TEST_F(PromoRun, ParentalGateBeforeLeavingTheApp) {
  start(800, 600);
  ASSERT_TRUE(until([&] { return frame->canShowPromo(); }));
  // Switched on before the icon is pressed. TearDown sets it back to "0".
  GameInfo::host().parentalGate = "1";
  shell::host::KitGlobals::qxapi()->call("promote");
  shot("window-800x600");
  const auto first = cellPoint(0);
  EXPECT_EQ(script("tap " + std::to_string(first.x) + " " + std::to_string(first.y) +
                   "\nframes 1\nexpect //parentalGate visible\nshot parental-gate\n"),
            std::nullopt);
  // The press has opened the gate, and the page must wait for the right answer.
  EXPECT_TRUE(runtime::system::Browser::requests().empty());
  const auto gate = kit::promotion::ParentalGate::showing();
  ASSERT_TRUE(gate);
  std::string answer;
  // Turns the challenge into one tap for each digit: a 7 becomes a tap on gateKey7. The digits are
  // read from the gate itself, so the test works with any challenge.
  for (int digit : gate->challenge()) answer += "tap //gateKey" + std::to_string(digit) + "\n";
  EXPECT_EQ(script(answer + "frames 1\nexpect //parentalGate missing\nexpect //cpWindow visible\n"),
            std::nullopt);
  ASSERT_EQ(runtime::system::Browser::requests().size(), 1u);
  EXPECT_EQ(runtime::system::Browser::requests()[0].target,
            server->url("/cp/apps/tutu-designer.html"));
}

TEST_F(PromoRun, ListsOfThreeAndTwelveLinks) {
  struct Case {
    int links;
    double r;
    std::vector<int> cells;  // the app in each cell; -1: no icon there
  };
  // The draw decides which app comes first, and the list wraps round from there. With twelve links
  // and 0.1 the cells run 8 to 11 and then 0 to 3; eight cells cannot hold twelve apps. Three
  // links begin at app 1 and leave the fourth cell free.
  const std::vector<Case> cases = {
      {3, 0.5, {1, 2, 0, -1}},
      {12, 0.5, {4, 5, 6, 7, 8, 9, 10, 11}},
      {12, 0.1, {8, 9, 10, 11, 0, 1, 2, 3}},
      {0, 0.9, {-1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.links);
    useList(c.links);
    // Inside the loop, because SetUp at the end of the previous case has put the fixed draw back.
    CrossPromotionWindow::setRandom([r = c.r] { return r; });
    start();
    // Holds for the list without links as well: the window can be shown, with its first cell
    // white.
    ASSERT_TRUE(until([&] { return frame->canShowPromo(); }));
    stage().dispatchEvent(runtime::events::Event(kit::ads::AdManager::SHOW_CROSS_PROMOTION));
    const auto picture = shot("links-" + std::to_string(c.links));
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      const auto pixel = pixelAt(picture, cellPoint(static_cast<int>(i)));
      if (c.cells[i] < 0) {
        EXPECT_TRUE(near(pixel, 0xFFFFFF)) << "cell " << i << std::hex << ": " << pixel;
      } else {
        EXPECT_TRUE(near(pixel, APP_COLOURS[c.cells[i]]))
            << "cell " << i << std::hex << ": " << pixel;
      }
    }
    // One test runs several cases, so the fixture is taken down and set up by hand, with the old
    // services released before the new ones are made. The last SetUp leaves something for the
    // framework's TearDown to work on.
    TearDown();
    gameReady = 0;
    console.clear();
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    SetUp();
  }
}

TEST_F(PromoRun, LandscapeScreenKeepsRoomAboveAndBelow) {
  start(800, 480);
  ASSERT_TRUE(until([&] { return frame->canShowPromo(); }));
  shell::host::KitGlobals::call("promote");
  shot("landscape");
  const auto panel = window()->bg()->getBounds(&stage());
  const double h = shell::settings::Screen::exactHeight;
  // The margin is 22 percent of the height, cut to whole pixels: for 480 that is 105, so the panel
  // must lie between 105 and 375. The half pixel allows for rounding.
  EXPECT_GE(panel.y, static_cast<int>(0.22 * h) - 0.5);
  EXPECT_LE(panel.y + panel.height, h - static_cast<int>(0.22 * h) + 0.5);
  EXPECT_TRUE(near(pixelAt(host->player().picture(), cellPoint(0)), APP_COLOURS[0]));
}

// Replies the promotion must survive: it stays off, or shows what it can.
TEST_F(PromoRun, BadRepliesAndSheets) {
  // A sheet of a single opaque colour, large enough for the first cell's checked point but not for
  // the second's.
  runtime::render::Image small(270, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 270; ++x) small.setPixel32(x, y, 0xFF2040A0);
  }
  const auto smallPng = runtime::render::PngEncoder::encode(small);
  struct Case {
    std::string name;
    std::string list;  // empty: the shipped one
    std::vector<std::string> serverArguments;
    // The last two fields say whether the small sheet replaces the shipped one, and whether the
    // promotion is expected to come on in spite of the fault.
    bool sheetTooSmall = false;
    bool on = false;
  };
  // The address is left as a placeholder because the reply is written before the server, and with
  // it the address, exists.
  const std::string sheet = "{{base}}/cp/icons.png";
  const std::vector<Case> cases = {
      {"error code", R"({"errorCode":2,"result":")" + sheet + ",a\"}", {}},
      {"no error code", R"({"result":")" + sheet + ",a\"}", {}},
      {"result a list", R"({"errorCode":0,"result":[")" + sheet + "\"]}", {}},
      {"empty result", R"({"errorCode":0,"result":""})", {}},
      {"not JSON", "{errorCode:0", {}},
      {"sheet missing", "", {"--mode", "/cp/icons.png=status:404"}},
      {"sheet broken", "", {"--mode", "/cp/icons.png=malformed"}},
      {"sheet not a web address", R"({"errorCode":0,"result":"res.txt,a"})", {}},
      {"links with spaces",
       R"({"errorCode":0,"result":")" + sheet + ", com.a , http://x y\"}",
       {},
       false,
       true},
      {"sheet smaller than its cells", "", {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files must be complete before start(). The temporary streams close at the end of their
    // statements.
    if (!c.list.empty()) std::ofstream(replies / "ad" / "get-ad.php") << c.list;
    if (c.sheetTooSmall) {
      std::ofstream(replies / "cp" / "icons.png", std::ios::binary)
          .write(reinterpret_cast<const char*>(smallPng.data()),
                 static_cast<std::streamsize>(smallPng.size()));
    }
    start(480, 800, c.serverArguments);
    // Waiting for the promotion is no use in cases where it stays off, so the logged list request
    // marks the point from which the answer is due.
    ASSERT_TRUE(until([&] { return gameReady == 1 && requestsFor("/ad/get-ad.php") == 1; }));
    if (c.on) {
      ASSERT_TRUE(until([&] { return frame->canShowPromo(); }));
    } else {
      // Past the queue's retries of a failed sheet, and a little real time for their answers.
      host->advanceMs(3000);
      // A wait that is meant to fail: the promotion must still be off after another 400 ms of real
      // time.
      EXPECT_FALSE(until([&] { return frame->canShowPromo(); }, 400));
    }
    EXPECT_EQ(frame->canShowPromo(), c.on);
    // The shipped list names the sheet: asked for, with the queue's attempts, never per link.
    if (c.list.empty()) {
      EXPECT_GE(requestsFor("/cp/icons.png"), 1);
    }
    // Holds for all cases: a sheet that fails is tried again, but three requests are the limit.
    EXPECT_LE(requestsFor("/cp/icons.png"), 3);
    EXPECT_EQ(script("key BACK\nframes 1\n"), std::nullopt);
    // The back key shows which state the frame is in: with a promotion it brings the window and no
    // dialog, without one it asks about leaving straight away.
    EXPECT_EQ(frame->exitDialogs().size(), c.on ? 0u : 1u);
    if (c.sheetTooSmall) {
      const auto picture = shot("small-sheet");
      EXPECT_TRUE(near(pixelAt(picture, cellPoint(0)), 0x2040A0));
      EXPECT_TRUE(near(pixelAt(picture, cellPoint(1)), 0xFFFFFF));  // past the sheet: white
    }
    EXPECT_FALSE(host->exitCode());
    TearDown();
    gameReady = 0;
    console.clear();
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    // Renews the reply folder too, so the list or sheet written for this case does not reach the
    // next.
    SetUp();
  }
}

}  // namespace
