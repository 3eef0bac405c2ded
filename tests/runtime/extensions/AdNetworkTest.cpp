#include <gtest/gtest.h>

#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/TextEvent.h"
#include "runtime/extensions/AdMob.h"
#include "runtime/extensions/AdNetworkArt.h"
#include "runtime/extensions/AdNetworkInterstitial.h"
#include "runtime/extensions/Baidu.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/NativeApplication.h"

namespace runtime::extensions {
namespace {

// Gives each test its own services, clock, loop and stage. Members are built in the order they are
// declared and destroyed in reverse, so the clock has to stay above the loop that is constructed
// from it.
class AdNetworkTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  // The network must know its stage before a test shows an ad. The empty log function keeps the
  // ads' messages out of the test output.
  void SetUp() override {
    loop.makeCurrent();
    AdNetwork::setStage(stage);
    AdNetwork::setLog([](const std::string&) {});
  }

  system::Clock clock{system::Clock::Kind::MANUAL};
  system::FrameLoop loop{clock};
  // The expected positions in the tests below follow from this size of 800 by 600.
  std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(800, 600);
};

// Positions come from the space left over: a 320 wide banner centred on 800 starts at (800 - 320)
// / 2 = 240, a 60 high one at the bottom at 600 - 60 = 540, and a 728 wide one at the right at 800
// - 728 = 72.
TEST_F(AdNetworkTest, BannerSizesAndPositions) {
  struct Case {
    std::string size, h, v;
    double x, y, w, h2;
  };
  const Case cases[] = {
      {"BANNER", "CENTER", "TOP", 240, 0, 320, 50},
      {"IAB_BANNER", "LEFT", "BOTTOM", 0, 540, 468, 60},
      {"IAB_LEADERBOARD", "RIGHT", "CENTER", 72, 255, 728, 90},
      {"IAB_MRECT", "CENTER", "CENTER", 250, 175, 300, 250},
  };
  for (const Case& c : cases) {
    AdMob::instance().showBanner(c.size, c.h, c.v, 0, 0);
    auto banner = AdMob::instance().banner();
    ASSERT_TRUE(banner) << c.size;
    EXPECT_DOUBLE_EQ(banner->x(), c.x) << c.size;
    EXPECT_DOUBLE_EQ(banner->y(), c.y) << c.size;
    EXPECT_DOUBLE_EQ(banner->width(), c.w) << c.size;
    EXPECT_DOUBLE_EQ(banner->height(), c.h2) << c.size;
  }
  // Four banners were shown without hiding one in between, so each must have replaced the one
  // before.
  EXPECT_EQ(stage->numChildren(), 1);
}

// A turned phone or a resized window: the banner and a full-screen ad showing are laid out over
// the new screen, at its density.
TEST_F(AdNetworkTest, AdsFollowTheScreenWhenItChangesSize) {
  AdMob& admob = AdMob::instance();
  admob.showBanner("BANNER", "CENTER", "TOP", 0, 0);
  admob.loadInterstitial("key", false);
  loop.advanceMs(AdNetwork::LOAD_DELAY_MS);
  admob.showPendingInterstitial();
  ASSERT_TRUE(admob.banner() && admob.fullScreen());
  const struct {
    int width, height, density;
  } screens[] = {{720, 1280, 2}, {2340, 1080, 3}, {800, 600, 1}};
  // Bounds are turned into window pixels before comparing. At 720 by 1280 with density 2 the
  // banner is 320 * 2 = 640 wide and starts near (720 - 640) / 2 = 40; at 2340 by 1080 with
  // density 3 it is 960 wide and starts near 690.
  for (const auto& screen : screens) {
    stage->setWindowSize(screen.width, screen.height);
    const auto toScreen = stage->stageToWindow();
    const auto banner = toScreen.transformRect(admob.banner()->getBounds(stage.get()));
    EXPECT_NEAR(banner.width, 320 * screen.density, 1e-6) << screen.width;
    EXPECT_NEAR(banner.height, 50 * screen.density, 1e-6) << screen.width;
    // The tolerance is wider here than for the other edges: centring may be off by as many pixels
    // as the density.
    EXPECT_NEAR(banner.x, (screen.width - banner.width) / 2, screen.density) << screen.width;
    EXPECT_NEAR(banner.y, 0, 1e-6) << screen.width;
    const auto ad = toScreen.transformRect(admob.fullScreen()->getBounds(stage.get()));
    EXPECT_NEAR(ad.x, 0, 1e-6) << screen.width;
    EXPECT_NEAR(ad.y, 0, 1e-6) << screen.width;
    EXPECT_NEAR(ad.width, screen.width, 1e-6) << screen.width;
    EXPECT_NEAR(ad.height, screen.height, 1e-6) << screen.width;
    const auto close = toScreen.transformRect(
        std::dynamic_pointer_cast<display::DisplayObjectContainer>(admob.fullScreen())
            ->getChildByName("adClose")
            ->getBounds(stage.get()));
    EXPECT_GE(close.x, 0) << screen.width;
    EXPECT_LE(close.right(), screen.width) << screen.width;
    EXPECT_GE(close.y, 0) << screen.width;
  }
  // Once they are gone, a resize brings nothing back.
  admob.fullScreen()->close();
  admob.destroyBanner();
  stage->setWindowSize(1280, 720);
  EXPECT_EQ(stage->numChildren(), 0);
}

// Follows one interstitial from request to closing, then a request that fails. The listeners write
// to a single list, so it shows the order of the events as well as their number.
TEST_F(AdNetworkTest, RepliesComeLaterOnTheClock) {
  std::vector<std::string> events;
  for (const char* type : {AdMob::RECEIVED_AD, AdMob::PRESENT_SCREEN, AdMob::DISMISS_SCREEN,
                           AdMob::FAILED_TO_RECEIVE_AD}) {
    AdMob::instance().addEventListener(
        type, [&](events::Event& event) { events.push_back(event.type()); });
  }
  AdMob& admob = AdMob::instance();
  admob.loadInterstitial("key", false);
  EXPECT_TRUE(events.empty());
  // Stops one millisecond short of the delay, so that the next step pins the exact moment the ad
  // becomes ready.
  loop.advanceMs(AdNetwork::LOAD_DELAY_MS - 1);
  EXPECT_FALSE(admob.isInterstitialReady());
  loop.advanceMs(1);
  EXPECT_TRUE(admob.isInterstitialReady());
  admob.showPendingInterstitial();
  ASSERT_TRUE(admob.fullScreen());
  // Showing uses up the loaded ad; another needs a new loadInterstitial().
  EXPECT_FALSE(admob.isInterstitialReady());
  loop.advanceFrames(1);
  auto close = std::dynamic_pointer_cast<display::DisplayObjectContainer>(admob.fullScreen())
                   ->getChildByName("adClose");
  ASSERT_TRUE(close);
  // The button's own origin must lie within its drawn shape. Its position is relative to the ad,
  // which serves as a stage position because the ad starts at the stage's corner.
  EXPECT_TRUE(close->hitTestPoint(close->x(), close->y(), true));
  admob.fullScreen()->close();
  EXPECT_FALSE(admob.fullScreen());
  EXPECT_EQ(stage->numChildren(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{AdMob::RECEIVED_AD, AdMob::PRESENT_SCREEN,
                                              AdMob::DISMISS_SCREEN}));

  AdNetwork::setFailsToLoad(true);
  events.clear();
  admob.loadInterstitial("key", false);
  loop.advanceMs(AdNetwork::LOAD_DELAY_MS);
  // A failed load also answers only after the delay, and sends the failure alone, with no
  // RECEIVED_AD before it.
  EXPECT_EQ(events, (std::vector<std::string>{AdMob::FAILED_TO_RECEIVE_AD}));
  EXPECT_FALSE(admob.isInterstitialReady());
}

TEST_F(AdNetworkTest, BaiduPositionsAndFailures) {
  Baidu& baidu = Baidu::instance();
  std::vector<std::string> failures;
  baidu.addEventListener(Baidu::BANNER_FAILED, [&](events::Event& event) {
    failures.push_back(static_cast<events::TextEvent&>(event).text);
  });
  baidu.showBanner(Baidu::BANNER, "BOTTOM_RIGHT");
  ASSERT_TRUE(baidu.banner());
  // The banner is 320 by 50, so the bottom right corner puts it at 800 - 320 = 480 and 600 - 50 =
  // 550.
  EXPECT_DOUBLE_EQ(baidu.banner()->x(), 480);
  EXPECT_DOUBLE_EQ(baidu.banner()->y(), 550);
  baidu.hideBanner();
  EXPECT_FALSE(baidu.banner());
  // An unknown position is not reported by the call itself: the failure event comes after the fill
  // delay, with the rejected name in its text.
  baidu.showBanner(Baidu::BANNER, "SIDEWAYS");
  loop.advanceMs(AdNetwork::FILL_DELAY_MS);
  EXPECT_EQ(failures, (std::vector<std::string>{"unknown position SIDEWAYS"}));
}

// The labels a child and a grown-up must read, and the close buttons they must hit.
TEST_F(AdNetworkTest, LabelsReadAndCloseButtonsAreEasyToHit) {
  EXPECT_GE(AdNetworkArt::LABEL_SIZE, 14);
  // Black on white is the largest contrast there is, (1 + 0.05) / (0 + 0.05) = 21, which checks
  // the formula before the colour pairs rely on it.
  EXPECT_NEAR(AdNetworkArt::contrast(0xFFFFFF, 0x000000), 21, 1e-9);
  const std::pair<std::uint32_t, std::uint32_t> pairs[] = {
      {AdNetworkArt::INK, AdNetworkArt::PAPER},
      {AdNetworkArt::MUTED_INK, AdNetworkArt::PAPER},
      {AdNetworkArt::BADGE_INK, AdNetworkArt::BADGE_FILL},
      {AdNetworkArt::PAPER, AdNetworkArt::accent("AdMob")},
      {AdNetworkArt::PAPER, AdNetworkArt::accent("Baidu")},
  };
  for (const auto& [ink, ground] : pairs) {
    // 4.5 is the least contrast that the WCAG guidelines accept at level AA for text of normal
    // size.
    EXPECT_GE(AdNetworkArt::contrast(ink, ground), 4.5) << std::hex << ink << " on " << ground;
  }
  auto ad = std::make_shared<AdNetworkInterstitial>("AdMob", "interstitial", 800, 600);
  ad->build([] {});
  const auto close = ad->getChildByName("adClose");
  ASSERT_TRUE(close);
  // Measured in the ad's own coordinates, so 800 and 0 below are the ad's right and top edges;
  // this ad is never put on a stage.
  const auto bounds = close->getBounds(ad.get());
  EXPECT_GE(bounds.width, 48);
  EXPECT_GE(bounds.height, 48);
  EXPECT_LE(bounds.right(), 800);
  EXPECT_GE(bounds.top(), 0);
}

TEST_F(AdNetworkTest, TheBackKeyClosesAFullScreenAdAndGoesNoFurther) {
  int closed = 0, heard = 0;
  auto ad = std::make_shared<AdNetworkInterstitial>("AdMob", "interstitial", 800, 600);
  ad->build([&] { ++closed; });
  stage->addChild(ad);
  auto app = system::NativeApplication::instance();
  // Added after the ad has been built and put on the stage, so the ad hears a key first and this
  // counter sees just the keys it lets through.
  auto later =
      app->addEventListener(events::KeyboardEvent::KEY_DOWN, [&](events::Event&) { ++heard; });
  events::KeyboardEvent other(events::KeyboardEvent::KEY_DOWN);
  other.keyCode = 13;
  app->dispatchEvent(other);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(heard, 1);
  events::KeyboardEvent back(events::KeyboardEvent::KEY_DOWN);
  back.keyCode = system::NativeApplication::BACK_KEY;
  // False means that the event was cancelled. The counter staying at 1 shows that it was also kept
  // from the listeners behind the ad.
  EXPECT_FALSE(app->dispatchEvent(back));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(ad->parent());
  // Closed, the ad hears no more keys.
  events::KeyboardEvent again(events::KeyboardEvent::KEY_DOWN);
  again.keyCode = system::NativeApplication::BACK_KEY;
  EXPECT_TRUE(app->dispatchEvent(again));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(heard, 2);
  // The listener holds a reference to the local counter, so it must be gone before this test
  // returns.
  app->removeEventListener(events::KeyboardEvent::KEY_DOWN, later);
}

}  // namespace
}  // namespace runtime::extensions
