/*
 * Runs the ad manager through whole scenarios on a manual clock. A canned server reply is written
 * to a file, the manager takes it as its configuration, and time is then moved on in exact steps
 * to see what is asked of AdMob or Baidu. The network layer reports its requests as text lines,
 * which the fixture collects beside the console output, so the checks can count requests as well
 * as look at the ads themselves. Tests with a table of cases run the fixture's teardown and setup
 * between cases and take a new service context, so that no case inherits counters, timers or
 * loaded ads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/ads/AdConfig.h"
#include "kit/ads/AdManager.h"
#include "kit/services/SoundManager.h"
#include "resources/Console.h"
#include "resources/ResManager.h"
#include "runtime/display/Stage.h"
#include "runtime/extensions/AdMob.h"
#include "runtime/extensions/Baidu.h"
#include "runtime/media/AudioEngine.h"
#include "runtime/media/RecordingAudioBackend.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Files.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/SystemUtil.h"

namespace kit::ads {
namespace {

using runtime::extensions::AdMob;
using runtime::extensions::AdNetwork;
using runtime::extensions::Baidu;
using runtime::system::Files;
using runtime::system::RuntimeFacts;
using shell::settings::GameInfo;
using shell::settings::SystemUtil;

// Each show request adds interstitialPercent to the manager's counter, and a full-screen ad is due
// once the counter reaches 100. With 30 here, three requests give 30, 60 and 90, and the fourth
// gives 120. bannerH and bannerV differ from the settings' default position, which shows whose
// value wins.
const char* ADMOB_REPLY = R"({"errorCode":0,"result":[
  {"adtype":"ADMOB","bannerKey":"ca-banner","bannerType":"","bannerH":"LEFT","bannerV":"BOTTOM",
   "bannerPercent":"100","interstitialKey":"ca-inter","interstitialPercent":"30"}]})";
// Two entries for the same network, of which the later must win: "old" may never reach the keys.
// Keep the spelling of sspVidoKey, since its value is expected to arrive as sspVideoKey. A
// bannerPercent of 2 is the smallest tested value that still gives a banner.
const char* BAIDU_REPLY = R"({"errorCode":0,"result":[
  {"adtype":"BAIDU","bannerKey":"old","bannerPercent":"100","interstitialKey":"x",
   "interstitialPercent":"100"},
  {"adtype":"BAIDU","bannerKey":"bd-banner","sspBannerKey":"ssp-b","sspInterstitialKey":"ssp-i",
   "sspVidoKey":"ssp-v","bannerPercent":"2","interstitialKey":"x","interstitialPercent":"100"}]})";

// Members are built in the order of declaration and destroyed in reverse, so the service context
// exists before the loop and the stage and outlives them.
class AdManagerTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  // The loop becomes current before anything else, and language "en" is the starting point that
  // leads to AdMob. A test for a Chinese device must call setLanguage again before configure().
  void SetUp() override {
    loop.makeCurrent();
    stage->removeChildren();
    requests.clear();
    console.clear();
    dataSuccess = 0;
    std::filesystem::create_directories(dir);
    Files::setInstallDirectory(dir);
    // Both addresses become a file template in the install directory; {0} stands for the app's id,
    // so configure() can supply the reply as a local file.
    AdConfig::apiEN = AdConfig::apiCN = "ad-{0}.json";
    AdNetwork::setStage(stage);
    AdNetwork::setLog([this](const std::string& line) { requests.push_back(line); });
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    setLanguage("en");
  }
  // Puts back the values that tests change. The table tests call this in mid-test too, so a case
  // has to set its own settings after the following SetUp(), or they would be lost here.
  void TearDown() override {
    AdConfig::apiEN = AdConfig::apiCN = "";
    GameInfo::host().adPosition = "TOP-CENTER";
    GameInfo::host().childDirected = "1";
    GameInfo::host().maxAdContentRating = "G";
    AdManager::autoCache = true;
    // The sink captures this fixture, so it must be gone before the fixture is.
    resources::Console::setSink(nullptr);
    Files::setInstallDirectory({});
    RuntimeFacts::clearOverrides();
    SystemUtil::reset();
    std::filesystem::remove_all(dir);
  }

  // The override changes what the runtime reports; the reset makes SystemUtil start over, so
  // nothing it derived from the earlier language remains.
  static void setLanguage(const std::string& language) {
    RuntimeFacts::setLanguage(language);
    SystemUtil::reset();
  }

  // A manager on the stage whose configuration request is answered with the reply; time moves
  // on until the configuration has been applied.
  std::shared_ptr<AdManager> configure(const std::string& reply) {
    // The same id names the reply file and the manager. If they differed, the request would look
    // for a file that was never written.
    const std::string id = GameInfo::host().managedID().value_or("");
    Files::write(dir / ("ad-" + id + ".json"), reply);
    auto manager = AdManager::create(id);
    // Attached before time moves, so the success event cannot be missed; dataSuccess then tells
    // how often it came.
    manager->addEventListener(AdManager::GET_DATA_SUCCESS,
                              [this](runtime::events::Event&) { ++dataSuccess; });
    stage->addChild(manager);
    // The 50 ms on top leave room for the frames that read and apply the reply. They are also
    // short enough that the banner, which waits BANNER_DELAY_MS more, is not there yet when this
    // returns.
    loop.advanceMs(AdConfig::COMPLETE_DELAY_MS + 50);
    return manager;
  }

  // A search with rfind from position 0 can match only at the start of the line, so this is a
  // prefix test. "[AdMob]" therefore stands for every request to that network, while a longer
  // prefix picks out one kind.
  bool hasRequest(const std::string& prefix) const {
    for (const auto& line : requests) {
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
  int countRequests(const std::string& prefix) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& line : requests) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  // The process id keeps test processes that run at the same time out of each other's files.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("plumerina-ads-" + std::to_string(::getpid()));
  // Must stay above the loop, which is constructed from it. Being manual, it moves only when a
  // test advances the loop, which makes checks to the millisecond possible.
  runtime::system::Clock clock{runtime::system::Clock::Kind::MANUAL};
  runtime::system::FrameLoop loop{clock};
  std::shared_ptr<runtime::display::Stage> stage =
      std::make_shared<runtime::display::Stage>(800, 600);
  std::vector<std::string> requests;
  std::vector<std::string> console;
  int dataSuccess = 0;
};

// The configuration sets up the network and starts loading the full-screen ad at once, while the
// banner waits for its own delay.
TEST_F(AdManagerTest, AdMobBannerAtTheAppsPositionHalfASecondAfterTheConfiguration) {
  auto manager = configure(ADMOB_REPLY);
  EXPECT_EQ(manager->errorCode(), 0);
  EXPECT_EQ(manager->mode(), std::optional<std::string>("ADMOB"));
  EXPECT_EQ(dataSuccess, 1);
  EXPECT_TRUE(hasRequest("[AdMob] init bannerKey=ca-banner childDirected=true"));
  EXPECT_TRUE(hasRequest("[AdMob] loadInterstitial key=ca-inter showOnLoad=false"));
  EXPECT_FALSE(AdMob::instance().banner());

  loop.advanceMs(AdManager::BANNER_DELAY_MS);
  auto banner = AdMob::instance().banner();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->stage(), stage.get());
  // "TOP-CENTER" of the settings overrides the server's "BOTTOM" and "LEFT".
  EXPECT_TRUE(
      hasRequest("[AdMob] showBanner bannerKey=ca-banner size=BANNER hAlign=CENTER "
                 "vAlign=TOP offsetX=0 offsetY=0 childDirected=true"));
  // The banner is 320 wide on a stage of 800, so centred it starts at (800 - 320) / 2 = 240.
  EXPECT_DOUBLE_EQ(banner->x(), 240);
  EXPECT_DOUBLE_EQ(banner->y(), 0);
  for (const auto& request : AdNetwork::requests()) {
    EXPECT_TRUE(request.childDirected);
    EXPECT_EQ(request.maxAdContentRating, "G");
  }
}

// The audience settings must reach each request that the network records, not just the first. A
// rating that is not known, such as "X; drop", becomes "G", while "MA" is kept even with the
// child-directed flag set.
TEST_F(AdManagerTest, EveryRequestCarriesTheAudienceOfTheSettings) {
  struct Case {
    std::string childDirected, rating;
    bool expectedChildDirected;
    std::string expectedRating;
  };
  for (const Case& c : {Case{"0", "PG", false, "PG"}, Case{"1", "MA", true, "MA"},
                        Case{"1", "X; drop", true, "G"}}) {
    SCOPED_TRACE(c.childDirected + " " + c.rating);
    TearDown();
    // Releasing the old context first matters: the assignment alone would build the new one while
    // the old one still lives.
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    SetUp();
    GameInfo::host().childDirected = c.childDirected;
    GameInfo::host().maxAdContentRating = c.rating;
    auto manager = configure(ADMOB_REPLY);
    loop.advanceMs(AdManager::BANNER_DELAY_MS + AdNetwork::LOAD_DELAY_MS);
    AdManager::show();
    // Without this lower bound the loop below would pass on an empty list.
    ASSERT_GE(AdNetwork::requests().size(), 3u);
    for (const auto& request : AdNetwork::requests()) {
      EXPECT_EQ(request.childDirected, c.expectedChildDirected) << request.toText();
      EXPECT_EQ(request.maxAdContentRating, c.expectedRating) << request.toText();
    }
  }
}

// Follows one full-screen ad from the counter through display and dismissal to the next load. The
// ambient sound stops with the request that makes the ad due, before the ad appears, and returns
// one frame after the ad is closed.
TEST_F(AdManagerTest, FullScreenOnTheFourthRequestWithSoundPausedAndResumedAfterIt) {
  auto recording = std::make_shared<runtime::media::RecordingAudioBackend>();
  runtime::media::AudioEngine::setCurrent(std::make_shared<runtime::media::AudioEngine>(recording));
  services::SoundManager::initialize();
  services::SoundManager::playAmbient(runtime::value::Value(std::make_shared<runtime::media::Sound>(
      std::make_shared<const runtime::media::SoundData>(1000, 1, std::vector<std::int16_t>(100)),
      "bg")));

  auto manager = configure(ADMOB_REPLY);
  loop.advanceMs(AdNetwork::LOAD_DELAY_MS);
  ASSERT_TRUE(AdMob::instance().isInterstitialReady());
  for (int i = 1; i <= 3; ++i) AdManager::show();
  // Three requests at 30 each: 90 is below 100, so even a ready ad stays hidden and the sound
  // plays on.
  EXPECT_EQ(manager->currentCount(), 90);
  loop.advanceMs(1000);
  EXPECT_FALSE(AdMob::instance().fullScreen());
  EXPECT_TRUE(services::SoundManager::ambientChannel());

  AdManager::show("");
  EXPECT_EQ(manager->currentCount(), 120);
  EXPECT_FALSE(services::SoundManager::ambientChannel());
  // One millisecond short of the delay, then the last one, pins the moment of display exactly.
  loop.advanceMs(AdManager::SHOW_DELAY_MS - 1);
  EXPECT_FALSE(AdMob::instance().fullScreen());
  loop.advanceMs(1);
  auto ad = AdMob::instance().fullScreen();
  ASSERT_TRUE(ad);
  // The ad has to be the last child of the stage, since later children are drawn over earlier
  // ones.
  EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), ad);
  EXPECT_FALSE(AdManager::interstitialAvailable());

  const int loadsBefore = countRequests("[AdMob] loadInterstitial");
  ad->close();
  EXPECT_TRUE(AdManager::interstitialAvailable());
  EXPECT_FALSE(services::SoundManager::ambientChannel());
  // Closing only marks the end. The reload and the sound wait for the next frame, so both are
  // checked before and after it.
  EXPECT_EQ(countRequests("[AdMob] loadInterstitial"), loadsBefore);
  loop.advanceFrames(1);
  EXPECT_TRUE(services::SoundManager::ambientChannel());
  EXPECT_EQ(countRequests("[AdMob] loadInterstitial"), loadsBefore + 1);
  EXPECT_FALSE(AdManager::interstitialAvailable());

  // The counter stays above 100: the next request shows again once an ad is ready.
  loop.advanceMs(AdNetwork::LOAD_DELAY_MS);
  AdManager::show();
  loop.advanceMs(AdManager::SHOW_DELAY_MS);
  EXPECT_TRUE(AdMob::instance().fullScreen());
  // The engine is set globally, so it is taken out again before the next test.
  runtime::media::AudioEngine::setCurrent(nullptr);
}

// Separates three outcomes. A reply that cannot be parsed never completes, so the error code stays
// -1. One that parses but is no object, or whose error code is no number, gives BAD_REPLY. One
// without a usable entry gives 101 and still counts as data received. In none of them is a network
// set up.
TEST_F(AdManagerTest, ConfigurationReplies) {
  struct Case {
    std::string name;
    std::string reply;
    int errorCode;
    bool networkSetUp;
    int dataSuccess;
  };
  const std::vector<Case> cases = {
      {"server error", R"({"errorCode":5,"result":[]})", 5, false, 0},
      {"no banner key", R"({"errorCode":0,"result":[{"adtype":"ADMOB","bannerPercent":"100"}]})",
       101, false, 1},
      {"empty object", "{}", 101, false, 1},
      {"empty reply", "", -1, false, 0},
      {"not JSON", "<html>busy</html>", -1, false, 0},
      {"result not a list", R"({"errorCode":0,"result":{"adtype":"ADMOB"}})", 101, false, 1},
      {"entry not an object", R"({"result":["ADMOB",7,null]})", 101, false, 1},
      {"numbers for texts",
       R"({"result":[{"adtype":"ADMOB","bannerKey":123,"bannerPercent":100}]})", 101, false, 1},
      {"reply not an object", "[1,2]", AdManager::BAD_REPLY, false, 0},
      {"error code not a number", R"({"errorCode":"x"})", AdManager::BAD_REPLY, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    SetUp();
    auto manager = configure(c.reply);
    // Long enough for a banner or a load to have come, so their absence below means they were
    // never started.
    loop.advanceMs(2000);
    AdManager::show();
    AdManager::show();
    loop.advanceMs(1000);
    EXPECT_EQ(manager->errorCode(), c.errorCode);
    EXPECT_EQ(dataSuccess, c.dataSuccess);
    EXPECT_EQ(hasRequest("[AdMob] init"), c.networkSetUp);
    EXPECT_FALSE(hasRequest("[AdMob] loadInterstitial"));
    EXPECT_FALSE(AdMob::instance().banner());
    EXPECT_FALSE(AdMob::instance().fullScreen());
    // Show requests do not count while there is no valid configuration.
    EXPECT_EQ(manager->currentCount(), 0);
  }
}

// The language alone selects Baidu, and AdMob must not receive a single request. At an
// interstitialPercent of 100, one show request is enough.
TEST_F(AdManagerTest, ChineseDeviceTakesBaiduWithTheLaterEntry) {
  setLanguage("zh-CN");
  auto manager = configure(BAIDU_REPLY);
  EXPECT_EQ(manager->mode(), std::optional<std::string>("BAIDU"));
  EXPECT_TRUE(
      hasRequest("[Baidu] setKeys bannerKey=bd-banner sspBannerKey=ssp-b "
                 "sspInterstitialKey=ssp-i sspVideoKey=ssp-v"));
  EXPECT_TRUE(hasRequest("[Baidu] loadVideo"));
  EXPECT_TRUE(hasRequest("[Baidu] loadInterstitial"));
  EXPECT_FALSE(hasRequest("[AdMob]"));
  loop.advanceMs(AdManager::BANNER_DELAY_MS);
  EXPECT_TRUE(
      hasRequest("[Baidu] showBanner bannerKey=bd-banner sspBannerKey=ssp-b size=BANNER "
                 "position=TOP_CENTER"));
  ASSERT_TRUE(Baidu::instance().banner());

  // A ready video goes before the full-screen ad.
  loop.advanceMs(AdNetwork::LOAD_DELAY_MS);
  AdManager::show();
  loop.advanceMs(AdManager::SHOW_DELAY_MS);
  EXPECT_TRUE(hasRequest("[Baidu] showVideo"));
  ASSERT_TRUE(Baidu::instance().fullScreen());
  Baidu::instance().fullScreen()->close();
  loop.advanceFrames(1);
  // The first load came with the configuration. The second follows in the frame after the video is
  // closed.
  EXPECT_EQ(countRequests("[Baidu] loadVideo"), 2);
}

TEST_F(AdManagerTest, NoFallbackBetweenNetworks) {
  // Chinese device without Baidu support: no ads at all, though AdMob would work.
  setLanguage("zh-cn");
  // Set before configure(), because applying the configuration already starts the loads.
  Baidu::instance().setSupported(false);
  auto manager = configure(
      std::string(R"({"result":[{"adtype":"BAIDU","bannerKey":"b","bannerPercent":"9",)") +
      R"("interstitialKey":"i","interstitialPercent":"100"},)" +
      R"({"adtype":"ADMOB","bannerKey":"a","bannerPercent":"9"}]})");
  loop.advanceMs(1000);
  AdManager::show();
  loop.advanceMs(1000);
  EXPECT_EQ(manager->mode(), std::optional<std::string>("BAIDU"));
  // The request is counted, 0 + 100, although no ad can follow.
  EXPECT_EQ(manager->currentCount(), 100);
  EXPECT_FALSE(hasRequest("[AdMob]"));
  EXPECT_FALSE(hasRequest("[Baidu] load"));
  EXPECT_FALSE(hasRequest("[Baidu] showBanner"));
}

// Unlike Baidu in the test above, an unsupported AdMob leaves the mode empty. The configuration
// itself still counts as received, without an error.
TEST_F(AdManagerTest, NoNetworkWhereAdMobIsUnsupported) {
  AdMob::instance().setSupported(false);
  auto manager = configure(ADMOB_REPLY);
  EXPECT_EQ(dataSuccess, 1);
  EXPECT_EQ(manager->errorCode(), 0);
  EXPECT_FALSE(manager->mode());
  loop.advanceMs(1000);
  EXPECT_TRUE(requests.empty());
}

// A banner needs a numeric percentage above 1 and a position other than NONE-NONE. The full-screen
// ad depends on neither.
TEST_F(AdManagerTest, BannerRules) {
  struct Case {
    std::string name;
    std::string adPosition;
    std::string bannerPercent;
    bool banner;
  };
  const std::vector<Case> cases = {
      {"percent 1 means none", "TOP-CENTER", "1", false},
      {"percent 2 shows", "TOP-CENTER", "2", true},
      {"percent not numeric", "TOP-CENTER", "lots", false},
      {"NONE-NONE never", "NONE-NONE", "100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    SetUp();
    GameInfo::host().adPosition = c.adPosition;
    configure(R"({"result":[{"adtype":"ADMOB","bannerKey":"k","bannerPercent":")" +
              c.bannerPercent + R"(","interstitialKey":"i","interstitialPercent":"100"}]})");
    loop.advanceMs(AdNetwork::LOAD_DELAY_MS);
    EXPECT_EQ(static_cast<bool>(AdMob::instance().banner()), c.banner);
    // Full-screen ads work whatever the banner does.
    AdManager::show();
    loop.advanceMs(AdManager::SHOW_DELAY_MS);
    EXPECT_TRUE(AdMob::instance().fullScreen());
  }
}

// Each call restarts the wait, so several calls in a row give one banner, at the position of the
// last one.
TEST_F(AdManagerTest, RunBannerDebouncesAndTakesPositions) {
  GameInfo::host().adPosition = "BOTTOM";  // no horizontal part
  auto manager = configure(
      R"({"result":[{"adtype":"ADMOB","bannerKey":"k","bannerPercent":"5","bannerH":"LEFT"}]})");
  EXPECT_EQ(manager->defaultBH(), "");
  AdManager::runBanner("RIGHT", "TOP");
  // A position passed in fills a default that is still empty but does not replace one that is set:
  // RIGHT is taken over, TOP does not displace BOTTOM.
  EXPECT_EQ(manager->defaultBH(), "RIGHT");
  EXPECT_EQ(manager->defaultBV(), "BOTTOM");
  loop.advanceMs(300);
  EXPECT_FALSE(AdMob::instance().banner());
  AdManager::runBanner("CENTER", "CENTER");
  // The second call came 300 ms after the first. Had the first wait gone on, its banner would
  // appear after 200 of these 499 ms.
  loop.advanceMs(499);
  EXPECT_FALSE(AdMob::instance().banner());
  loop.advanceMs(1);
  ASSERT_TRUE(AdMob::instance().banner());
  EXPECT_EQ(countRequests("[AdMob] showBanner"), 1);
  // The banner is 50 high, so centred on a stage of 600 it lies at (600 - 50) / 2 = 275.
  EXPECT_DOUBLE_EQ(AdMob::instance().banner()->y(), 275);
  // Without arguments: the defaults again.
  AdManager::runBanner();
  // A new call takes the visible banner away at once; its successor comes only after the wait.
  EXPECT_FALSE(AdMob::instance().banner());
  loop.advanceMs(500);
  ASSERT_TRUE(AdMob::instance().banner());
  // The defaults are now RIGHT and BOTTOM: 800 - 320 = 480 and 600 - 50 = 550.
  EXPECT_DOUBLE_EQ(AdMob::instance().banner()->x(), 480);
  EXPECT_DOUBLE_EQ(AdMob::instance().banner()->y(), 550);

  AdManager::disableBanner();
  AdManager::runBanner();
  loop.advanceMs(500);
  EXPECT_FALSE(AdMob::instance().banner());
  // Enabling starts a banner run of its own, so no further runBanner() is needed.
  AdManager::enableBanner();
  loop.advanceMs(500);
  EXPECT_TRUE(AdMob::instance().banner());
}

// The first calls run with no manager at all, the last with one that has no configuration yet.
// Either way nothing is counted and nothing is asked of a network.
TEST_F(AdManagerTest, StaticOperationsWithoutManagerOrConfiguration) {
  AdManager::runBanner();
  AdManager::hideBanner();
  AdManager::enableBanner();
  AdManager::show();
  AdManager::moregames();
  auto manager = AdManager::create("217");
  AdManager::show("217");
  EXPECT_EQ(manager->currentCount(), 0);
  EXPECT_TRUE(requests.empty());
}

// MIDDLE is not a vertical position that Baidu's banner accepts, so no request goes out.
TEST_F(AdManagerTest, BaiduBannerNeedsAKnownVerticalPosition) {
  setLanguage("zh-CN");
  GameInfo::host().adPosition = "MIDDLE-LEFT";
  configure(BAIDU_REPLY);
  loop.advanceMs(1000);
  EXPECT_FALSE(hasRequest("[Baidu] showBanner"));
  EXPECT_FALSE(Baidu::instance().banner());
}

// Running the banner brings up a full-screen ad that is already loaded, without a show request;
// that is why the counter stays at 0.
TEST_F(AdManagerTest, AdMobBannerShowsAReadyFullScreenAdAtOnce) {
  auto manager = configure(ADMOB_REPLY);
  loop.advanceMs(AdNetwork::LOAD_DELAY_MS);
  ASSERT_TRUE(AdMob::instance().isInterstitialReady());
  AdManager::runBanner();
  loop.advanceMs(AdManager::BANNER_DELAY_MS);
  EXPECT_TRUE(AdMob::instance().fullScreen());
  EXPECT_EQ(manager->currentCount(), 0);
}

TEST_F(AdManagerTest, FailedLoadsAreReportedAndNotRetried) {
  AdNetwork::setFailsToLoad(true);
  int failures = 0;
  auto manager = configure(ADMOB_REPLY);
  manager->addEventListener(AdManager::GET_AD_FAIL, [&](runtime::events::Event&) { ++failures; });
  loop.advanceMs(2000);
  AdNetwork::setFailsToLoad(false);
  EXPECT_EQ(failures, 2);  // the full-screen ad and the banner
  EXPECT_EQ(countRequests("[AdMob] loadInterstitial"), 1);
  EXPECT_FALSE(AdMob::instance().banner());
  bool logged = false;
  for (const auto& line : console) logged |= line == "获得google广告失败：No fill";
  EXPECT_TRUE(logged);
  // Five requests take the counter to 150, past the limit, but no ad is loaded and asking does not
  // start another load.
  for (int i = 0; i < 5; ++i) AdManager::show();
  loop.advanceMs(1000);
  EXPECT_FALSE(AdMob::instance().fullScreen());
  EXPECT_EQ(countRequests("[AdMob] loadInterstitial"), 1);
}

TEST_F(AdManagerTest, MoreGamesAndTheStagesShowAdEvent) {
  auto manager = configure(ADMOB_REPLY);
  int promotions = 0;
  stage->addEventListener(AdManager::SHOW_CROSS_PROMOTION,
                          [&](runtime::events::Event&) { ++promotions; });
  AdManager::moregames();
  EXPECT_EQ(promotions, 1);
  stage->dispatchEvent(runtime::events::TextEvent(AdManager::SHOW_AD, false, false, ""));
  stage->dispatchEvent(runtime::events::TextEvent(AdManager::SHOW_AD, false, false, "999"));
  // The empty id addresses this manager and adds 30. The id "999" belongs to another app and adds
  // nothing.
  EXPECT_EQ(manager->currentCount(), 30);
}

}  // namespace
}  // namespace kit::ads

namespace kit::ads {
namespace {

TEST_F(AdManagerTest, RequestUrlCarriesTheFourValuesEncoded) {
  // With the file template of SetUp() in place, the request would go to a local file instead of
  // the publisher's address.
  AdConfig::apiEN = AdConfig::apiCN = "";
  RuntimeFacts::setOs("Linux 6.1 & co");
  setLanguage("zh-TW");
  const std::string url = AdConfig::requestUrl("217");
  // Spaces and the ampersand must be encoded; a bare "&" in the system's name would start a new
  // parameter. Only the beginning is compared, so the version may be anything.
  EXPECT_EQ(url.rfind(GameInfo::host().publisherBase +
                          "/ad/get-app-sspad.php?i=217&o=Linux%206.1%20%26%20co&l=zh-TW&v=",
                      0),
            0u)
      << url;
  AdConfig config("217");
  EXPECT_EQ(config.path, url);
}

// Calls complete() directly, with no file or manager involved. Text that is empty or does not
// parse must never raise COMPLETE, however long one waits.
TEST_F(AdManagerTest, ParsedReplyCompletesHalfASecondLater) {
  struct Case {
    std::string reply;
    bool completes;
  };
  for (const Case& c : {Case{R"({"errorCode":0})", true}, Case{"", false}, Case{"{oops", false}}) {
    auto config = std::make_shared<AdConfig>("217");
    double completedAt = -1;
    config->addEventListener(runtime::events::Event::COMPLETE,
                             [&](runtime::events::Event&) { completedAt = clock.nowMs(); });
    config->complete(runtime::value::ByteArray(std::string_view(c.reply)));
    loop.advanceFrames(1);
    // The delay is measured from the frame after complete(), so the time is read only once that
    // frame has passed.
    const double arrived = clock.nowMs();
    EXPECT_EQ(completedAt, -1) << c.reply;
    loop.advanceMs(2000);
    if (c.completes) {
      EXPECT_DOUBLE_EQ(completedAt - arrived, AdConfig::COMPLETE_DELAY_MS);
      EXPECT_TRUE(config->json.isMap());
      EXPECT_EQ(config->text(), c.reply);
    } else {
      EXPECT_EQ(completedAt, -1) << c.reply;
    }
  }
}

}  // namespace
}  // namespace kit::ads

namespace kit::ads {
namespace {

// With caching off, a load happens only when cacheInterstitial() asks for it. Four requests then
// reach 120 and show that ad, and closing it starts no new load, so the count stays at 1.
TEST_F(AdManagerTest, WithoutAutoCacheNothingLoadsAndADismissalDoesNothing) {
  AdManager::autoCache = false;
  auto manager = configure(ADMOB_REPLY);
  loop.advanceMs(AdNetwork::LOAD_DELAY_MS);
  EXPECT_EQ(countRequests("[AdMob] loadInterstitial"), 0);
  manager->cacheInterstitial();
  loop.advanceMs(AdNetwork::LOAD_DELAY_MS);
  for (int i = 0; i < 4; ++i) AdManager::show();
  loop.advanceMs(AdManager::SHOW_DELAY_MS);
  ASSERT_TRUE(AdMob::instance().fullScreen());
  AdMob::instance().fullScreen()->close();
  loop.advanceFrames(2);
  EXPECT_FALSE(AdManager::interstitialAvailable());
  EXPECT_EQ(countRequests("[AdMob] loadInterstitial"), 1);
}

}  // namespace
}  // namespace kit::ads
