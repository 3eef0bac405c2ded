/*
 * These tests run the host frame in a headless player against a local publisher server process,
 * then check the requests, the ad log, the pictures and the frame's state. The order matters:
 * SetUp prepares folders and process-wide settings, a test may then change replies, and start()
 * launches the server, points the settings at it and puts the frame on the stage. After that the
 * test moves time itself, with until() where the server has to answer and advanceMs() or scripts
 * elsewhere. Much of what is touched outlives a single test, so TearDown puts it back. The second
 * fixture builds on the first and walks through the game's screens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/GameRoot.h"
#include "game/PortalLink.h"
#include "kit/ads/AdConfig.h"
#include "kit/ads/AdManager.h"
#include "kit/promotion/Managed.h"
#include "kit/services/SoundManager.h"
#include "resources/Console.h"
#include "resources/ResManager.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/extensions/AdMob.h"
#include "runtime/extensions/Baidu.h"
#include "runtime/media/RecordingAudioBackend.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/render/PngEncoder.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Files.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/RuntimeFacts.h"
#include "runtime/system/SaveFile.h"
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
using kit::ads::AdManager;
using runtime::extensions::AdMob;
using runtime::extensions::AdNetwork;
using runtime::extensions::Baidu;
using runtime::media::RecordingAudioBackend;
using shell::host::frame02;
using shell::settings::GameInfo;
using tests::runtime::net::PublisherServerProcess;

using tests::e2e::loadHostModule;

// One run of the host frame: a fresh headless host, the server's replies from a folder of the
// test's own, the frame created by its class name and put on the stage.
class HostRun : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  // Called by the framework and also by hand between the cases of ConfigurationRepliesWithoutAds.
  // It starts neither the server nor the host, which leaves a test room to change replies and
  // settings before start().
  void SetUp() override {
    out = tests::binaryTree() / "e2e-host" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The old folder has to go first: the copy below has no overwrite option, so a file left from
    // an earlier run would make it fail.
    fs::remove_all(out);
    fs::create_directories(out);
    replies = out / "replies";
    // The server reads from this copy, so writeReply() can replace a reply without touching the
    // shipped ones.
    fs::copy(PublisherServerProcess::shippedReplies(), replies, fs::copy_options::recursive);
    // The built program's folder: the host module and the descriptor with the version number.
    runtime::system::Files::setInstallDirectory(tests::binaryTree() / "app");
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    AdNetwork::setLog([this](const std::string& line) { adRequests.push_back(line); });
  }
  // The test's hold on the frame goes before the host that owns the stage, and then the
  // process-wide settings return to their defaults. The server is not stopped here; the next
  // start() replaces it, or the fixture's end does.
  void TearDown() override {
    frame.reset();
    host.reset();
    runtime::system::SaveFile::setDirectory({});
    // The sink captures this fixture, so it must not stay installed once the fixture is gone.
    resources::Console::setSink(nullptr);
    runtime::system::Files::setInstallDirectory({});
    runtime::system::NativeDialog::reset();
    runtime::system::RuntimeFacts::clearOverrides();
    shell::settings::SystemUtil::reset();
    // NoneNoneGivesNoBanner changes the position; without this line the tests after it would get
    // no banner.
    GameInfo::host().adPosition = "TOP-CENTER";
    GameInfo::host().cpEnabled = false;
    // start() points the base at a server that lives no longer than the fixture.
    GameInfo::host().setPublisherBase(GameInfo::DEFAULT_PUBLISHER);
    shell::host::KitGlobals::defineHostNames();
  }

  // The path is relative to the reply folder and its directory must already exist. The temporary
  // stream closes at the end of the statement, so the text is complete on disk before start()
  // launches the server.
  void writeReply(const std::string& file, const std::string& text) {
    std::ofstream(replies / file, std::ios::binary) << text;
  }

  // The language and the publisher base are set before the frame exists, because the frame's
  // requests carry the one and go to the other. The host comes before the module, which needs its
  // frames to load. Settings that a test wants different from the start must be made before this
  // call.
  void start(const std::string& language = "en", std::vector<std::string> serverArguments = {}) {
    runtime::system::RuntimeFacts::setLanguage(language);
    shell::settings::SystemUtil::reset();
    // The reply folder goes in front, so a test's own arguments, such as a mode for one path,
    // follow it.
    serverArguments.insert(serverArguments.begin(), {"--replies", replies.string()});
    server = std::make_unique<PublisherServerProcess>(serverArguments);
    ASSERT_TRUE(GameInfo::host().setPublisherBase(server->url("")));
    host = std::make_unique<runtime::driver::HeadlessHost>(800, 600);
    loadHostModule(*host);
    // The kit's sounds with a looping ambient, to see them pause and resume.
    kit::services::SoundManager::initialize();
    // A thousand zero samples are enough, as nothing listens to them. What counts is the name
    // "ambient", which ambientPlaying() looks for.
    kit::services::SoundManager::playAmbient(runtime::value::Value(
        std::make_shared<runtime::media::Sound>(std::make_shared<const runtime::media::SoundData>(
                                                    1000, 1, std::vector<std::int16_t>(1000)),
                                                "ambient")));
    // The listener is in place before the frame is created, so an event sent while the frame
    // enters the stage is not missed. It counts instead of setting a flag, so waiting for exactly
    // 1 would also expose a second event.
    host->player().stage().addEventListener(shell::host::AppFrameBase::GAME_READY,
                                            [this](runtime::events::Event&) { ++gameReady; });
    // The frame is made by name from the domain the module joined, as the shell would get it. An
    // object of another type gives null and fails the assertion below.
    frame = std::dynamic_pointer_cast<frame02>(
        runtime::module::ApplicationDomain::current()->create("frame02"));
    ASSERT_TRUE(frame);
    host->player().stage().addChild(frame);
    // Set when the configuration has been taken in. A reply without usable ads may never get this
    // far, so tests of bad replies must wait for something else.
    frame->adManager()->addEventListener(AdManager::GET_DATA_SUCCESS,
                                         [this](runtime::events::Event&) { configured = true; });
  }

  // Frames until the condition holds, giving the server real time to answer.
  bool until(const std::function<bool()>& condition) {
    // The host's clock moves by frames while the server process runs in real time, so a fixed
    // number of frames could be over before the answer is there. The limit of 20 seconds is real
    // time, and callers assert the result.
    return tests::runtime::system::advanceUntil([this] { host->advanceFrames(1); }, condition,
                                                std::chrono::seconds(20));
  }

  // Needs start() first, as it works on the host. Comparing the result with nullopt therefore says
  // that the script ran to its end and the app is still running.
  std::optional<int> script(const std::string& text) {
    return tests::e2e::runScript(*host, out, text, "host-e2e");
  }
  runtime::render::Image shot(const std::string& name) {
    return tests::e2e::shot(*host, out, name);
  }

  // Compares the path exactly; the query is a separate field of the logged request, so parameters
  // do not disturb the match. The order of the log is kept, and the list is empty when nothing was
  // asked.
  std::vector<nlohmann::json> serverRequests(const std::string& path) const {
    std::vector<nlohmann::json> found;
    for (const auto& request : server->requests()) {
      if (request["path"] == path) found.push_back(request);
    }
    return found;
  }

  // Searching backwards from position 0 can match only at the start of a line. A longer prefix
  // thus checks more of the values, while a bare "[AdMob]" counts whatever that network logged.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& line : adRequests) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  // Tells whether the looping sound from start() is running now, which is how the tests see an ad
  // pause and resume the kit's sound.
  bool ambientPlaying() const {
    const auto playing = host->sound().playing();
    return std::find(playing.begin(), playing.end(), "ambient") != playing.end();
  }

  fs::path out;
  fs::path replies;
  std::unique_ptr<PublisherServerProcess> server;
  std::unique_ptr<runtime::driver::HeadlessHost> host;
  // Set by start() and null before it; the test shares it with the stage.
  std::shared_ptr<frame02> frame;
  std::vector<std::string> console;
  // Grows over the whole test, so counts are totals since SetUp unless a test clears it.
  std::vector<std::string> adRequests;
  int gameReady = 0;
  bool configured = false;
};

// Each request for a full-screen ad adds 30 here: three make 90, which is not enough, and the
// fourth makes 120, past the 100 that shows an ad. The reply asks for the banner at the bottom,
// yet the test finds it at the top, where the host's own setting puts it.
const char* AD_REPLY_30 = R"({"errorCode":0,"result":[{"adtype":"ADMOB",
  "bannerKey":"test-admob-banner-0001","bannerType":"BANNER","bannerH":"CENTER",
  "bannerV":"BOTTOM","bannerPercent":"100","interstitialKey":"test-admob-interstitial-0001",
  "interstitialPercent":"30"}]})";

TEST_F(HostRun, BannerAndFullScreenAdsOnAdMob) {
  writeReply("ad/get-app-sspad.php", AD_REPLY_30);
  start();
  // The game and the configuration become ready independently, so both are awaited.
  ASSERT_TRUE(until([&] { return gameReady == 1 && configured; }));
  EXPECT_TRUE(frame->contentRoot() && frame->contentRoot()->parent() == frame.get());

  const auto config = serverRequests("/ad/get-app-sspad.php");
  ASSERT_EQ(config.size(), 1u);
  // This value follows the device language: 217 here, 216 in the test with a Chinese device.
  EXPECT_EQ(config[0]["query"]["i"], "217");
  EXPECT_EQ(config[0]["query"]["o"], runtime::system::RuntimeFacts::os());
  EXPECT_EQ(config[0]["query"]["l"], "en");
  EXPECT_EQ(config[0]["query"]["v"], "1.0.0");
  const auto cp = serverRequests("/ad/get-ad.php");
  ASSERT_EQ(cp.size(), 1u);
  EXPECT_EQ(cp[0]["query"]["c"], "default");

  // The banner, at the settings' top centre, 500 ms after the configuration is applied.
  host->advanceMs(AdManager::BANNER_DELAY_MS - 20);
  // The two pictures lie 20 ms before and 20 ms after the banner is due (-20 + 40 = +20), so a
  // banner that comes too early or too late fails.
  const auto before = shot("before-banner");
  EXPECT_FALSE(AdMob::instance().banner());
  host->advanceMs(40);
  const auto after = shot("banner");
  ASSERT_TRUE(AdMob::instance().banner());
  // On the 800 pixel wide screen, x 400 and y 25 fall inside a banner at the top centre. The
  // middle of the screen must stay the same, which shows that the change comes from the banner
  // alone.
  EXPECT_NE(after.pixel32(400, 25), before.pixel32(400, 25));
  EXPECT_EQ(after.pixel32(400, 300), before.pixel32(400, 300));
  EXPECT_EQ(count("[AdMob] init bannerKey=test-admob-banner-0001 childDirected=true"), 1);

  // Three requests count 90; the fourth shows the ad, with the kit's sound paused meanwhile.
  ASSERT_TRUE(until([] { return AdMob::instance().isInterstitialReady(); }));
  // The ad is already loaded at this point, so when nothing appears in the next second it is
  // because the counter stands at 90, not because an ad is lacking.
  for (int i = 0; i < 3; ++i) shell::host::KitGlobals::call("showAD");
  host->advanceMs(1000);
  EXPECT_FALSE(AdMob::instance().fullScreen());
  EXPECT_TRUE(ambientPlaying());
  // The fourth request goes through the bridge object instead of the global call, so both ways in
  // are covered and must feed the same counter. The sound stops at once, although the ad itself
  // appears only after the delay.
  shell::host::KitGlobals::qxapi()->call("showAD", {runtime::value::Value("")});
  EXPECT_FALSE(ambientPlaying());
  host->advanceMs(AdManager::SHOW_DELAY_MS);
  ASSERT_TRUE(AdMob::instance().fullScreen());
  shot("fullscreen");
  EXPECT_EQ(count("[AdMob] loadInterstitial"), 1);
  EXPECT_EQ(script("tap //adClose\n"), std::nullopt);
  EXPECT_FALSE(AdMob::instance().fullScreen());
  // The sound is checked one frame after the ad has closed, which gives the kit a frame to resume
  // it.
  host->advanceFrames(1);
  EXPECT_TRUE(ambientPlaying());
  // Closing an ad loads the next one: one load before, two now, both with the same key and neither
  // set to show by itself.
  EXPECT_EQ(count("[AdMob] loadInterstitial key=test-admob-interstitial-0001 showOnLoad=false"), 2);
}

TEST_F(HostRun, BackKeyDuringAFullScreenAdClosesTheAdOnly) {
  writeReply("ad/get-app-sspad.php", AD_REPLY_30);
  start();
  // The promotion has to be available before the key is pressed. Otherwise a missing promotion
  // window below would prove nothing about the ad taking the key.
  ASSERT_TRUE(until([&] { return gameReady == 1 && configured && frame->canShowPromo(); }));
  ASSERT_TRUE(until([] { return AdMob::instance().isInterstitialReady(); }));
  for (int i = 0; i < 4; ++i) shell::host::KitGlobals::call("showAD");
  host->advanceMs(AdManager::SHOW_DELAY_MS);
  ASSERT_TRUE(AdMob::instance().fullScreen());
  EXPECT_EQ(
      script("key BACK\nframes 1\nexpect //adFullScreen missing\nexpect //cpWindow missing\n"),
      std::nullopt);
  EXPECT_FALSE(AdMob::instance().fullScreen());
  EXPECT_TRUE(frame->exitDialogs().empty());
  // The key was used up by the ad: it opened no exit dialog and did not count as the first back
  // key, which would have shown the promotion and allowed the exit.
  EXPECT_FALSE(frame->canExit());
  EXPECT_FALSE(host->exitCode());
  // With the ad gone the back key is the host frame's again.
  EXPECT_EQ(script("key BACK\nframes 1\nexpect //cpWindow visible\n"), std::nullopt);
  EXPECT_TRUE(frame->canExit());
}

TEST_F(HostRun, BackKeyBeforeAndAfterThePromotionState) {
  // The list comes late, so the first back key finds no promotion.
  start("en", {"--mode", "/ad/get-ad.php=delay:1500"});
  // Waits for the game alone, because the point is to press the key while the promotion list is
  // still under way.
  ASSERT_TRUE(until([&] { return gameReady == 1; }));
  // Without a promotion the first back key already asks about leaving. Answer 1 stays in the app,
  // so there is a dialog but no exit code.
  EXPECT_EQ(script("key BACK\nframes 1\nanswer 1\nframes 2\n"), std::nullopt);
  EXPECT_FALSE(host->exitCode());
  EXPECT_EQ(frame->exitDialogs().size(), 1u);
  ASSERT_TRUE(until([&] { return frame->canShowPromo(); }));
  EXPECT_EQ(script("key BACK\nframes 1\nexpect //cpWindow visible\nshot promotion\n"),
            std::nullopt);
  EXPECT_TRUE(frame->canExit());
  // Still one dialog: this time the key showed the promotion window instead of asking.
  EXPECT_EQ(frame->exitDialogs().size(), 1u);
  // With the window already shown, the next back key asks again, and answer 0 ends the run with
  // exit code 0.
  EXPECT_EQ(script("key BACK\nframes 1\nanswer 0\nframes 2\n"), std::optional<int>(0));
  EXPECT_EQ(frame->exitDialogs().size(), 2u);
}

TEST_F(HostRun, ChineseDeviceTakesTheBaiduPath) {
  start("zh-CN");
  // No reply is written here, so the shipped configuration is used; the language alone leads to
  // the other network.
  ASSERT_TRUE(until([&] { return configured; }));
  const auto config = serverRequests("/ad/get-app-sspad.php");
  ASSERT_EQ(config.size(), 1u);
  EXPECT_EQ(config[0]["query"]["i"], "216");
  EXPECT_EQ(config[0]["query"]["l"], "zh-CN");
  host->advanceMs(AdManager::BANNER_DELAY_MS);
  EXPECT_EQ(
      count("[Baidu] setKeys bannerKey=test-baidu-app-0001 sspBannerKey=test-baidu-banner-0001 "
            "sspInterstitialKey=test-baidu-interstitial-0002 "
            "sspVideoKey=test-baidu-video-0001 childDirected=true"),
      1);
  EXPECT_EQ(count("[Baidu] showBanner"), 1);
  // The bare prefix matches any line of that network, so this rules out its keys, banners and
  // loads together.
  EXPECT_EQ(count("[AdMob]"), 0);
  ASSERT_TRUE(Baidu::instance().banner());
  shot("baidu-banner");
}

TEST_F(HostRun, NoneNoneGivesNoBanner) {
  // Has to be set before start(), so that the frame finds it when the configuration arrives.
  GameInfo::host().adPosition = "NONE-NONE";
  start();
  ASSERT_TRUE(until([&] { return configured; }));
  // Two seconds are well past the 500 ms banner delay, so a banner that was merely late would be
  // seen. The full-screen ad is still loaded, as the position concerns the banner only.
  host->advanceMs(2000);
  EXPECT_FALSE(AdMob::instance().banner());
  EXPECT_EQ(count("[AdMob] showBanner"), 0);
  EXPECT_EQ(count("[AdMob] loadInterstitial"), 1);
}

// Replies that leave the app without ads: the game goes on.
TEST_F(HostRun, ConfigurationRepliesWithoutAds) {
  // A case spoils the configuration either by its reply text or by a server mode. When there are
  // server arguments the reply text is not written, and the mode acts on the shipped file.
  struct Case {
    std::string name;
    std::string reply;
    std::vector<std::string> serverArguments;
  };
  const std::vector<Case> cases = {
      {"error code", R"({"errorCode":3,"result":[]})", {}},
      {"no banner key",
       R"({"errorCode":0,"result":[{"adtype":"ADMOB","bannerPercent":"100",
        "interstitialKey":"k","interstitialPercent":"100"}]})",
       {}},
      {"empty", "", {}},
      {"not JSON", "<html>maintenance</html>", {}},
      {"broken bytes", "", {"--mode", "/ad/get-app-sspad.php=malformed"}},
      {"result not a list", R"({"errorCode":0,"result":"ADMOB"})", {}},
      {"entry not an object", R"({"errorCode":0,"result":[["ADMOB"]]})", {}},
      {"numbers for texts",
       R"({"errorCode":0,"result":[{"adtype":7,"bannerKey":12,
        "interstitialKey":3,"interstitialPercent":100}]})",
       {}},
      {"server error status", "{}", {"--mode", "/ad/get-app-sspad.php=status:500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty reply without arguments means an empty file, not the shipped one, so it is written
    // out too.
    if (c.reply.empty() && c.serverArguments.empty()) {
      writeReply("ad/get-app-sspad.php", "");
    } else if (c.serverArguments.empty()) {
      writeReply("ad/get-app-sspad.php", c.reply);
    }
    start("en", c.serverArguments);
    // The success event cannot be awaited here, since these replies may never cause it. The logged
    // request shows that the server was asked, and the three seconds after it leave time for the
    // answer and for a banner.
    ASSERT_TRUE(
        until([&] { return gameReady == 1 && !serverRequests("/ad/get-app-sspad.php").empty(); }));
    host->advanceMs(3000);
    // Even a share of 100 a request must show nothing. In the case without a banner key the
    // full-screen key is there, and still no ad may be loaded.
    for (int i = 0; i < 4; ++i) shell::host::KitGlobals::call("showAD");
    host->advanceMs(1000);
    EXPECT_FALSE(AdMob::instance().banner());
    EXPECT_FALSE(AdMob::instance().fullScreen());
    EXPECT_EQ(count("[AdMob] loadInterstitial"), 0);
    EXPECT_EQ(frame->contentRoot()->stage(), &host->player().stage());
    EXPECT_FALSE(host->exitCode());
    // Ends this case and prepares the next inside one test. SetUp and TearDown do not touch the
    // counters, the flag and the log, so they are cleared by hand. The old services are released
    // before new ones are made. SetUp also runs after the last case, so the framework's own
    // TearDown finds a prepared fixture.
    TearDown();
    gameReady = 0;
    configured = false;
    adRequests.clear();
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    SetUp();
  }
}

TEST_F(HostRun, TwoBaiduEntriesTheLaterWins) {
  // The field in the second entry is spelled sspVidoKey, and the expected log line shows its value
  // s3 as sspVideoKey. Correcting the spelling here would break that expectation.
  writeReply("ad/get-app-sspad.php", R"({"errorCode":0,"result":[
    {"adtype":"BAIDU","bannerKey":"first","bannerPercent":"100"},
    {"adtype":"BAIDU","bannerKey":"second","sspBannerKey":"s1","sspInterstitialKey":"s2",
     "sspVidoKey":"s3","bannerPercent":"100"}]})");
  start("zh-CN");
  ASSERT_TRUE(until([&] { return configured; }));
  EXPECT_EQ(count("[Baidu] setKeys bannerKey=second sspBannerKey=s1 sspInterstitialKey=s2 "
                  "sspVideoKey=s3"),
            1);
  EXPECT_EQ(count("[Baidu] setKeys bannerKey=first"), 0);
}

// The game played in the host frame against the test server, press by press.
class PortalPlay : public HostRun {
 protected:
  // The base goes first: it sets the output folder and empties it, and the save folder lies
  // inside.
  void SetUp() override {
    HostRun::SetUp();
    runtime::system::SaveFile::setDirectory(out / "saved");
  }
  void TearDown() override {
    HostRun::TearDown();
    shell::settings::Screen::reset();
  }
  // Up to the title screen with its start button enabled.
  void begin(std::vector<std::string> serverArguments = {}) {
    start("en", std::move(serverArguments));
    // The screen as the shell measures it, which the promotion window is laid out for.
    shell::settings::Screen::initialize(host->player().stage());
    // The content root is cast only after the game has reported ready.
    ASSERT_TRUE(until([&] { return gameReady == 1 && configured; }));
    root = std::dynamic_pointer_cast<game::GameRoot>(frame->contentRoot());
    ASSERT_TRUE(root);
    ASSERT_TRUE(settleOn(game::GameRoot::TITLE, 100));
  }
  // Frames until the screen shows, then time for its controls to be enabled.
  bool settleOn(int screen, double ms) {
    // Gives up after 300 frames. The waiting time is spent either way, and the screen is compared
    // again at the end, so both a screen that never came and one that was left again give false.
    for (int i = 0; i < 300 && root->currentFrame() != screen; ++i) host->advanceFrames(1);
    host->advanceMs(ms);
    return root->currentFrame() == screen;
  }
  // Presses a screen's leaving control and settles on the next screen.
  bool leave(const std::string& control, int screen, double ms = 1300) {
    // If the tap ends the run, the wait is skipped. The time is what the next screen needs before
    // its controls answer, so slower screens pass more than the default.
    return script("tap " + control + "\n") == std::nullopt && settleOn(screen, ms);
  }
  // Expects the title screen. In the story, the button in the bubble has to be pressed and given
  // 1550 ms before the leaving button is used. The chain stops at the first step that fails.
  bool toMakeup() {
    return leave("//start_btn", game::GameRoot::STORY, 2800) &&
           script("tap //sbubble/nxtbtn\nms 1550\n") == std::nullopt &&
           leave("//nxtbtn", game::GameRoot::LEVEL_SELECT, 1900) &&
           leave("//lbtn1", game::GameRoot::MAKEUP);
  }
  // Expects the makeup screen. The way leads back through the level selection, whose second button
  // opens the dress-up screen.
  bool toTransition() {
    return leave("//nxtfbtn", game::GameRoot::LEVEL_SELECT, 1900) &&
           leave("//lbtn2", game::GameRoot::DRESSUP) &&
           leave("//dnbtn", game::GameRoot::TRANSITION);
  }
  // The whole play with the cross-promotion list answered in that mode.
  void promotionButtonsStayHidden(const std::string& mode) {
    // The mode applies to the promotion list only, so the ad configuration that begin() waits for
    // still comes.
    begin({"--mode", "/ad/get-ad.php=" + mode});
    ASSERT_TRUE(toMakeup());
    ASSERT_TRUE(toTransition());
    EXPECT_FALSE(visible({"thumb1"}));
    EXPECT_FALSE(visible({"thumb2"}));
    ASSERT_TRUE(leave("//nexttbtn", game::GameRoot::FINALE));
    // The more-games button does not depend on the promotion list, while the button beside it in
    // these checks stays hidden without one.
    EXPECT_TRUE(visible({"more_btn"}));
    EXPECT_FALSE(visible({"facbtn"}));
    shot("finale");
    // Makes sure the list was really asked for; otherwise the buttons could be hidden simply
    // because no request was sent.
    EXPECT_FALSE(serverRequests("/ad/get-ad.php").empty());
  }
  // The content value of the address a more-games button handed over last.
  std::string moreGamesContent(std::string_view name) const {
    // Takes what follows the last equals sign, so an address ending in "=makeup" gives "makeup".
    // Without an equals sign the position wraps round to 0 and the whole address is returned. No
    // button or no address gives an empty text.
    const auto link = root->named<game::PortalLink>({name});
    if (!link || !link->address()) return {};
    const std::string& address = *link->address();
    return address.substr(address.rfind('=') + 1);
  }
  // A running total over the recorded log, so a test takes the count before its presses and
  // compares the difference.
  int plays(const std::string& sound) const {
    int n = 0;
    for (const auto& entry : host->sound().entries(RecordingAudioBackend::Action::PLAY)) {
      n += entry.sound == sound;
    }
    return n;
  }
  // Also false when nothing is found under that path, so a hidden object and an absent one look
  // the same here.
  bool visible(std::initializer_list<std::string_view> path) const {
    const auto object = root->named<runtime::display::DisplayObject>(path);
    return object && object->visible();
  }

  std::shared_ptr<game::GameRoot> root;
};

TEST_F(PortalPlay, TheLogoTwiceBringsAFullScreenAdAndThePlayGoesOnToTheSavedPicture) {
  begin();
  ASSERT_TRUE(until([] { return AdMob::instance().isInterstitialReady(); }));
  ASSERT_TRUE(toMakeup());
  const auto manager = frame->adManager();
  // Walking to this screen must not have asked for an ad, or the sums of 50 and 100 below would be
  // off.
  ASSERT_EQ(manager->currentCount(), 0);
  const int clicks = plays("clk");
  // The server's configuration counts 50 a request: the second press reaches 100.
  EXPECT_EQ(script("tap //logo_mc/logo3\nms 600\n"), std::nullopt);
  EXPECT_EQ(manager->currentCount(), 50);
  EXPECT_FALSE(AdMob::instance().fullScreen());
  EXPECT_TRUE(ambientPlaying());
  EXPECT_EQ(script("tap //logo_mc/logo3\n"), std::nullopt);
  EXPECT_EQ(manager->currentCount(), 100);
  // The sound stops with the request that reaches 100, while the ad is still waiting for its
  // delay.
  EXPECT_FALSE(ambientPlaying());
  host->advanceMs(AdManager::SHOW_DELAY_MS - 20);
  EXPECT_FALSE(AdMob::instance().fullScreen());
  host->advanceMs(40);
  ASSERT_TRUE(AdMob::instance().fullScreen());
  shot("logo-ad");
  EXPECT_FALSE(ambientPlaying());
  // Two presses on the logo, two click sounds: showing the ad adds none.
  EXPECT_EQ(plays("clk") - clicks, 2);
  EXPECT_EQ(script("tap //adClose\nframes 1\n"), std::nullopt);
  EXPECT_TRUE(ambientPlaying());
  EXPECT_EQ(root->currentFrame(), game::GameRoot::MAKEUP);
  // The more-games buttons hand over the screen they stand on.
  EXPECT_EQ(script("tap //morbtn/logo3\n"), std::nullopt);
  EXPECT_EQ(moreGamesContent("morbtn"), "makeup");

  ASSERT_TRUE(toTransition());
  ASSERT_TRUE(leave("//nexttbtn", game::GameRoot::FINALE));
  EXPECT_TRUE(visible({"more_btn"}));
  EXPECT_EQ(script("tap //more_btn/logo3\nms 600\n"), std::nullopt);
  EXPECT_EQ(moreGamesContent("more_btn"), "buttonEndscreen");
  // The counter stays at 100 or more: with an ad loaded again, every request shows one.
  ASSERT_TRUE(AdMob::instance().fullScreen());
  // The ad has to be closed first, since it lies over the screen with the save button.
  EXPECT_EQ(script("tap //adClose\nframes 1\n"), std::nullopt);
  EXPECT_EQ(script("tap //saveBtn\nframes 2\nshot finale\n"), std::nullopt);
  EXPECT_TRUE(fs::exists(out / "saved" / "plumerina.jpg"));
  // Hidden for the picture only.
  EXPECT_TRUE(visible({"more_btn"}));
  EXPECT_TRUE(visible({"facbtn"}));
}

TEST_F(PortalPlay, WithAnEmptyCrossPromotionReplyThePromotionButtonsStayHidden) {
  promotionButtonsStayHidden("empty");
}

TEST_F(PortalPlay, WithAFailingCrossPromotionReplyThePromotionButtonsStayHidden) {
  promotionButtonsStayHidden("status:500");
}

TEST_F(PortalPlay, AThumbnailPressAsksForTheAdFirstAndThePromotionWindowSecond) {
  begin();
  // The thumbnails depend on the promotion, so its window must exist before they are checked.
  ASSERT_TRUE(until([&] { return frame->window() != nullptr; }));
  ASSERT_TRUE(toMakeup());
  ASSERT_TRUE(toTransition());
  EXPECT_TRUE(visible({"thumb1"}));
  EXPECT_TRUE(visible({"thumb2"}));
  shot("thumbnails");
  // The counter at the moment the window is asked for: the ad's request came before.
  std::optional<int> countAtPromotion;
  host->player().stage().addEventListener(
      AdManager::SHOW_CROSS_PROMOTION,
      [&](runtime::events::Event&) { countAtPromotion = frame->adManager()->currentCount(); });
  EXPECT_EQ(script("tap //thumb1/logo3\nms 600\nshot thumbnail-pressed\n"), std::nullopt);
  // The value 50 means that one ad request was already counted when the event arrived; the other
  // order would give 0. An empty optional would mean that the event never came.
  EXPECT_EQ(countAtPromotion, std::optional<int>(50));
  EXPECT_EQ(script("expect //cpWindow visible\n"), std::nullopt);
}

}  // namespace
