/*
 * Clicks the portal links of the game content and checks what follows: the address the clip
 * reports, the full-screen ad, and the click sound or its absence. A click goes straight to a
 * control in a clip placed in the root; the ad it asks for comes after a delay and leaves a line
 * in the ad log, which the tests count. The kit's settings, ad log and page recorder are static,
 * so they are set up before the manager is created. The tests move time on themselves through the
 * host, so they can check a single frame or millisecond.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/MoreGamesLink.h"
#include "game/PortalLink.h"
#include "game/PreloaderSection.h"
#include "game/Settings.h"
#include "kit/ads/AdConfig.h"
#include "kit/ads/AdManager.h"
#include "kit/promotion/Managed.h"
#include "resources/Console.h"
#include "resources/ResManager.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/extensions/AdMob.h"
#include "runtime/extensions/AdNetwork.h"
#include "runtime/system/Browser.h"
#include "runtime/system/Files.h"
#include "shell/host/KitGlobals.h"
#include "shell/host/registerClasses.h"
#include "shell/settings/GameInfo.h"
#include "tests/game/GameRun.h"

namespace tests::game {
namespace {

using kit::ads::AdManager;
using runtime::extensions::AdMob;
using runtime::extensions::AdNetwork;
using runtime::system::Browser;

// Every full-screen request is shown once an ad is ready.
const char* AD_REPLY_100 = R"({"errorCode":0,"result":[{"adtype":"ADMOB","bannerKey":"b",
  "bannerPercent":"0","interstitialKey":"i","interstitialPercent":"100"}]})";

// The content is appended as given, so callers pass it already escaped: the bar in a thumbnail's
// content is written %7C, as in simple%7Cthumb1.
std::string query(const std::string& content) {
  return "?utm_campaign=plumerina&utm_source=&utm_medium=game_referral&utm_content=" + content;
}

// The game content with the kit around it: the host's global functions in effect and an ad
// manager whose full-screen ad is loaded, so each request for an ad shows one.
class PortalLinks : public GameRun {
 protected:
  // The base runs first because the lines below use its output folder and host. A failed assertion
  // in here skips the test body, but TearDown still runs.
  void SetUp() override {
    GameRun::SetUp();
    shell::host::registerClasses();
    dir = out / "install";
    fs::create_directories(dir);
    // The descriptor with the app's version number, which the ad request carries.
    fs::copy_file(tests::binaryTree() / "app" / "app.xml", dir / "app.xml");
    runtime::system::Files::setInstallDirectory(dir);
    // Both addresses get the same pattern, so whichever is used leads to the one reply file
    // written below, with the managed id in place of {0}.
    kit::ads::AdConfig::apiEN = kit::ads::AdConfig::apiCN = "ad-{0}.json";
    resources::Console::setSink([](std::string_view) {});
    AdNetwork::setStage(
        std::static_pointer_cast<runtime::display::Stage>(host->player().stage().sharedFromThis()));
    AdNetwork::setLog([this](const std::string& line) { adRequests.push_back(line); });
    Browser::setRecording(true);
    const std::string id = shell::settings::GameInfo::host().managedID().value_or("");
    // The reply is on disk before the manager is created, so it is there whenever the manager asks
    // for it.
    runtime::system::Files::write(dir / ("ad-" + id + ".json"), AD_REPLY_100);
    manager = AdManager::create(id);
    host->player().stage().addChild(manager);
    ASSERT_TRUE(adReady());
  }
  // These settings are static and would carry over into the next test of the same process.
  void TearDown() override {
    manager.reset();
    kit::ads::AdConfig::apiEN = kit::ads::AdConfig::apiCN = "";
    resources::Console::setSink(nullptr);
    runtime::system::Files::setInstallDirectory({});
    Browser::clearRequests();
    Browser::setRecording(false);
    shell::host::KitGlobals::defineHostNames();
    GameRun::TearDown();
  }

  // Time on until a full-screen ad is loaded and none shows.
  bool adReady() {
    // Gives up after 400 steps of 10 ms, four seconds of the host's time. The loop can end by
    // success or by running out, so the condition is tested once more for the result.
    for (int i = 0;
         i < 400 && !(AdMob::instance().isInterstitialReady() && !AdMob::instance().fullScreen());
         ++i) {
      host->advanceMs(10);
    }
    return AdMob::instance().isInterstitialReady() && !AdMob::instance().fullScreen();
  }
  // Counts the log lines that begin with this text; rfind from position 0 matches at the start
  // alone. The total covers the whole test, so callers compare it before and after a click.
  int shown() const {
    int n = 0;
    for (const auto& line : adRequests) n += line.rfind("[AdMob] showPendingInterstitial", 0) == 0;
    return n;
  }
  // A clip of the library placed in the root, its links armed.
  std::shared_ptr<::game::PortalLink> place(const std::string& symbol, int frames = 1) {
    // The cast gives null both for a symbol that cannot be created and for one that is no portal
    // link. The failure is recorded here and null returned, so the caller has to check before
    // using the clip.
    auto clip = std::dynamic_pointer_cast<::game::PortalLink>(root->create(symbol));
    EXPECT_TRUE(clip) << symbol;
    if (!clip) return nullptr;
    root->addChild(clip);
    host->advanceFrames(frames);
    // Links take clicks a millisecond after their frame, not on it; without this wait a click
    // would find no listener.
    host->advanceMs(2);
    return clip;
  }
  // Dispatched on the control itself, so its position and whatever covers it do not matter. Clips
  // placed earlier in a test stay in the root and may lie on top.
  static void click(runtime::display::DisplayObject& control) {
    control.dispatchEvent(runtime::events::MouseEvent(runtime::events::MouseEvent::CLICK, true));
  }

  fs::path dir;
  std::shared_ptr<AdManager> manager;
  std::vector<std::string> adRequests;
};

TEST_F(PortalLinks, EveryLinkShowsOneAdOpensNoPageAndClicksAsItsTableSays) {
  const std::string portal(::game::Settings::DEFAULT_PORTAL);
  struct Case {
    std::string symbol;
    std::string control;  // empty: the clip itself
    std::string address;
    bool clicks;
  };
  // The addresses differ in one slash: the logo, more games and thumbnail links put one after the
  // portal, while the preloader logo's query follows the portal directly.
  std::vector<Case> cases = {
      {"LogoLink", "logo3", portal + "/" + query("logo"), true},
      {"MoreGamesLink", "logo3", portal + "/" + query("titlescreen"), true},
      {"ThumbnailLink1", "logo3", portal + "/play/cupcake-cafe.html" + query("simple%7Cthumb1"),
       true},
      {"ThumbnailLink2", "logo3", portal + "/play/star-fairy.html" + query("simple%7Cthumb2"),
       true},
      {"FacebookLink", "logo3", std::string(::game::Settings::DEFAULT_FACEBOOK_PAGE), true},
      {"PreloaderLogo", "", portal + query("preloader_logo"), false},
  };
  // Takes the section's links from its own table, so a link added there is tested here too. The
  // path is joined to the portal without a slash between them.
  for (const auto& link : ::game::PreloaderSection::LINKS) {
    cases.push_back({"PreloaderSection", std::string(link.child),
                     portal + std::string(link.path) + query(std::string(link.content)), false});
  }
  // One section serves all its links: it is placed at the first of them and played far enough for
  // every button to be armed.
  std::shared_ptr<::game::PortalLink> section;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol + " " + c.control);
    std::shared_ptr<::game::PortalLink> clip;
    if (c.symbol == "PreloaderSection") {
      // Its last button is armed at frame 83.
      if (!section) section = place(c.symbol, 90);
      clip = section;
    } else {
      clip = place(c.symbol);
    }
    ASSERT_TRUE(clip);
    const auto control = c.control.empty() ? clip : clip->getChildByName(c.control);
    ASSERT_TRUE(control);
    // Sounds and ads add up over the loop, so each case is judged by the difference its own click
    // makes.
    const std::size_t clicksBefore = plays("clk").size();
    const int shownBefore = shown();
    click(*control);
    EXPECT_EQ(clip->address(), c.address);
    EXPECT_EQ(plays("clk").size() - clicksBefore, c.clicks ? 1u : 0u);
    // The ad is shown only after the manager's delay; the extra 20 ms leave room for the step in
    // which it appears.
    host->advanceMs(AdManager::SHOW_DELAY_MS + 20);
    EXPECT_EQ(shown() - shownBefore, 1);
    ASSERT_TRUE(AdMob::instance().fullScreen());
    // The ad must be closed and the next one loaded before the next case, or that click would find
    // an ad still showing or none ready.
    AdMob::instance().fullScreen()->close();
    host->advanceFrames(1);
    ASSERT_TRUE(adReady());
  }
  EXPECT_TRUE(Browser::requests().empty());
  // The count rises by 100 with each click, so the six fixed cases alone bring it to 600.
  EXPECT_EQ(manager->currentCount(), 100 * static_cast<int>(cases.size()));

  // Muted, the links that click are silent; the ad still comes.
  root->state().soundPaused = true;
  const std::size_t clicksBefore = plays("clk").size();
  for (const char* symbol : {"LogoLink", "MoreGamesLink", "FacebookLink"}) {
    click(*place(symbol)->getChildByName("logo3"));
  }
  EXPECT_EQ(plays("clk").size(), clicksBefore);
  // No ad is closed or awaited between these three clicks, so the manager's count, 300 higher than
  // before, shows that they were still taken.
  EXPECT_EQ(manager->currentCount(), 100 * static_cast<int>(cases.size() + 3));
}

// The address depends on the root's frame at the moment of the click, so a single clip is clicked
// again and again while the root moves beneath it.
TEST_F(PortalLinks, MoreGamesContentByTheScreenShown) {
  const auto more = place("MoreGamesLink");
  ASSERT_TRUE(more);
  const auto logo3 = more->getChildByName("logo3");
  // A frame of no screen before any click hands over nothing.
  root->gotoAndStop(1);
  click(*logo3);
  EXPECT_EQ(more->address(), std::nullopt);
  const std::string portal(::game::Settings::DEFAULT_PORTAL);
  // Frames 2 to 8 must each have a content, since the optional is dereferenced unchecked.
  for (int frame = 2; frame <= 8; ++frame) {
    root->gotoAndStop(frame);
    click(*logo3);
    EXPECT_EQ(more->address(),
              portal + "/" + query(std::string(*::game::MoreGamesLink::contentOf(frame))));
  }
  // The loop takes its expected values from the same table as the link; these two fixed names
  // would catch a change in the table itself.
  EXPECT_EQ(::game::MoreGamesLink::contentOf(5), "makeup");
  EXPECT_EQ(::game::MoreGamesLink::contentOf(8), "buttonEndscreen");
  // Back on a frame of no screen: the previous click's address again.
  root->gotoAndStop(1);
  click(*logo3);
  EXPECT_EQ(more->address(), portal + "/" + query("buttonEndscreen"));
}

// The clip is added by hand because place() lets 2 ms pass, and the moment before arming would be
// missed.
TEST_F(PortalLinks, AThumbnailTakesClicksOneMillisecondAfterItsFirstFrame) {
  auto thumb = root->create("ThumbnailLink2");
  ASSERT_TRUE(thumb);
  root->addChild(thumb);
  const auto logo3 = std::dynamic_pointer_cast<runtime::display::Sprite>(
      std::dynamic_pointer_cast<::game::PortalLink>(thumb)->getChildByName("logo3"));
  ASSERT_TRUE(logo3);
  host->advanceFrames(1);
  EXPECT_FALSE(logo3->hasEventListener(runtime::events::MouseEvent::CLICK));
  EXPECT_FALSE(logo3->buttonMode());
  host->advanceMs(1);
  EXPECT_TRUE(logo3->hasEventListener(runtime::events::MouseEvent::CLICK));
  EXPECT_TRUE(logo3->buttonMode());
}

TEST_F(PortalLinks, PreloaderSectionArmsItsLinksAsItsAnimationReachesThem) {
  auto section =
      std::dynamic_pointer_cast<::game::PreloaderSection>(root->create("PreloaderSection"));
  ASSERT_TRUE(section);
  int completes = 0;
  // Listens before the section is added, so a completion at any later point is counted.
  section->addEventListener(runtime::events::Event::COMPLETE,
                            [&](runtime::events::Event&) { ++completes; });
  root->addChild(section);
  // The first tick shows frame 1 and runs its script.
  EXPECT_FALSE(section->getChildByName("bg")->hasEventListener(runtime::events::MouseEvent::CLICK));
  host->advanceFrames(1);
  // False also while the child does not exist yet, as a button may join the animation at a later
  // frame.
  const auto armed = [&](const std::string& name) {
    const auto child = section->getChildByName(name);
    return child && child->hasEventListener(runtime::events::MouseEvent::CLICK);
  };
  // Plays forward one frame at a time for at most 400 frames. A frame already passed is not
  // reached again, since the section stops at its end, so callers must ask for frames in rising
  // order.
  const auto toFrame = [&](int frame) {
    for (int i = 0; i < 400 && section->currentFrame() != frame; ++i) host->advanceFrames(1);
    return section->currentFrame() == frame;
  };
  for (const auto& link : ::game::PreloaderSection::LINKS) {
    SCOPED_TRACE(std::string(link.child));
    // A link on frame 1 has no earlier frame to check. For the others the frame just before must
    // leave the link unarmed, which pins the arming to one exact frame.
    if (link.frame > 1) {
      ASSERT_TRUE(toFrame(link.frame - 1));
      EXPECT_FALSE(armed(std::string(link.child)));
    }
    ASSERT_TRUE(toFrame(link.frame));
    EXPECT_TRUE(armed(std::string(link.child)));
  }
  ASSERT_TRUE(toFrame(::game::PreloaderSection::PLAY_FRAME - 1));
  const auto play = section->getChildByName("playButton");
  ASSERT_TRUE(play);
  EXPECT_FALSE(play->hasEventListener(runtime::events::MouseEvent::MOUSE_DOWN));
  // The last frame is one step away; 30 steps would show a section that ran past it or started
  // over.
  host->advanceFrames(30);
  // It stops at its last frame, every link still armed.
  EXPECT_EQ(section->currentFrame(), ::game::PreloaderSection::PLAY_FRAME);
  for (const auto& link : ::game::PreloaderSection::LINKS)
    EXPECT_TRUE(armed(std::string(link.child)));
  ASSERT_TRUE(run("shot preloader"));

  // A press sends the root to the title screen; the click that follows completes the section,
  // once.
  root->gotoAndStop(::game::GameRoot::LEVEL_SELECT);
  ASSERT_TRUE(run("tap //playButton"));
  EXPECT_EQ(root->currentFrame(), ::game::GameRoot::TITLE);
  EXPECT_EQ(completes, 1);
  // The root leaves the title again so that the second press has a visible effect. The press still
  // works, but the count of completions stays at 1.
  root->gotoAndStop(::game::GameRoot::LEVEL_SELECT);
  ASSERT_TRUE(run("tap //playButton"));
  EXPECT_EQ(root->currentFrame(), ::game::GameRoot::TITLE);
  EXPECT_EQ(completes, 1);
  // No link of the section played a click sound.
  EXPECT_TRUE(plays("clk").empty());
}

}  // namespace
}  // namespace tests::game
