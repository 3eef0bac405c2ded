/*
 * Runs the start-up against files in a temporary install folder, on a clock the tests move by
 * hand. The intro plays while the host module is requested; once both are done, the manifest's
 * entries load one after another, and then the host frame is made, whose "gameReady" clears the
 * loading screen. The tests follow this path through the entry's accessors, the requests read back
 * from the console and the static counter of StandInFrame. A failure on the way must leave the
 * loading screen up and name the content that failed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BootFixture.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/events/TextEvent.h"
#include "runtime/events/UncaughtErrorEvent.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/SharedObject.h"

namespace shell::boot {
namespace {

class BootTest : public BootFixture {
 protected:
  // Finds the record by the name SimpleAnalysis itself builds, so that the test does not repeat
  // how that name is made up.
  std::int64_t launchesCounted() {
    auto record = runtime::system::SharedObject::getLocal(
        kit::analytics::SimpleAnalysis::recordName("217", "217.analysis"));
    return record->field("playTimes").toInteger();
  }
};

TEST_F(BootTest, TheIntroThenTheManifestInOrderThenTheHostFrameWhoseReadinessClearsTheShell) {
  file("frame02.swf", hostPackage());
  // Commas, spaces around them and line ends all separate entries, and the comment line is
  // skipped: the requests checked below are the three bare names.
  file("res.txt", "a.bin , b.bin\n# comment\nc.bin\n");
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) file(name, "x");
  start(introPackage(30));

  // At once: the white background over the screen; the log's first line.
  ASSERT_TRUE(entry->bgShape());
  EXPECT_EQ(entry->bgShape()->stage(), &stage());
  EXPECT_EQ(entry->bgShape()->width(), 800);
  std::ifstream logFile(log::LogImpl::currentFile(), std::ios::binary);
  std::stringstream logText;
  logText << logFile.rdbuf();
  // Each log entry ends in a carriage return alone, hence the binary read.
  EXPECT_EQ(logText.str(), "what is the problem?\r");

  // The intro, centred, playing; the host module requested.
  player.loop().advanceFrames(2);
  ASSERT_TRUE(QXGameEntry::videoObj);
  // The 200 x 100 box on the 800 x 600 stage: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
  EXPECT_EQ(entry->videoContainer()->x(), 300);
  EXPECT_EQ(entry->videoContainer()->y(), 250);
  // The manifest is not asked for while the intro is still playing.
  EXPECT_EQ(requests(), (std::vector<std::string>{"frame02.swf"}));
  EXPECT_FALSE(entry->loadingText());

  // Its last frame: stopped there with "Loading..." 100 above its lower edge.
  while (!entry->animationEnd()) player.loop().advanceFrames(1);
  EXPECT_EQ(QXGameEntry::videoObj->currentFrame(), 30);
  ASSERT_TRUE(entry->loadingText());
  EXPECT_EQ(entry->loadingText()->text(), "Loading...");
  // The intro's lower edge is at 250 + 100 = 350, and 100 above that is 250.
  EXPECT_EQ(entry->loadingText()->y(), 250);
  // The text's width depends on the font, so the centre is worked out from the measured width.
  EXPECT_NEAR(entry->loadingText()->x(), (800 - entry->loadingText()->width()) / 2, 1e-9);
  EXPECT_FALSE(QXGameEntry::videoObj->isPlaying());

  // The manifest, its entries one at a time, then the host frame on top; it is ready a frame
  // later and the shell's parts go.
  player.loop().advanceFrames(40);
  EXPECT_EQ(requests(),
            (std::vector<std::string>{"frame02.swf", "res.txt", "a.bin", "b.bin", "c.bin"}));
  EXPECT_EQ(StandInFrame::made, 1);
  EXPECT_TRUE(hostFrame());
  EXPECT_TRUE(entry->gameReady());
  EXPECT_FALSE(entry->videoContainer()->stage());
  EXPECT_FALSE(entry->bgShape());
  EXPECT_FALSE(entry->loadingText());
  EXPECT_EQ(launchesCounted(), 1);

  // A second "gameReady" changes nothing: one launch, one report.
  stage().dispatchEvent(runtime::events::Event(QXGameEntry::GAME_READY, true));
  EXPECT_EQ(launchesCounted(), 1);
}

TEST_F(BootTest, WithoutAManifestTheHostFrameComesInTheTurnTheSecondConditionIsMet) {
  file("frame02.swf", hostPackage());
  // A one-frame intro ends before the host module has loaded.
  start(introPackage(1));
  bool seenLoaded = false;
  // The bound makes a boot that never gets ready fail the checks below instead of looping for
  // ever.
  for (int frame = 0; frame < 30 && !entry->gameReady(); ++frame) {
    player.loop().advanceFrames(1);
    if (entry->frame01Loaded() && !seenLoaded) {
      seenLoaded = true;
      // The intro is already over, so the module's load is the second condition, and the host
      // frame must exist after the very step in which the load is first seen.
      EXPECT_TRUE(entry->animationEnd());
      EXPECT_EQ(StandInFrame::made, 1) << "the host frame waited for another turn";
    }
  }
  // Without this the test would pass even if the checks inside the loop had never run.
  EXPECT_TRUE(seenLoaded);
  // With no res.txt in the folder no request for it is logged, and its absence does not stop the
  // boot.
  EXPECT_EQ(requests(), (std::vector<std::string>{"frame02.swf"}));
  EXPECT_TRUE(entry->gameReady());
}

TEST_F(BootTest, UncaughtErrorsGoToTheLogFileAndTheProgramGoesOn) {
  // The log and the error handling are set up even without an intro.
  start(nullptr);
  // Errors reach the log by two ways: a reported message is written as it stands, while a
  // dispatched event is written with its number and text behind a prefix.
  runtime::system::NativeApplication::instance()->reportUncaughtError("a handler failed");
  runtime::events::UncaughtErrorEvent event(runtime::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                            false, true, "socket closed");
  event.errorID = 2031;
  runtime::system::NativeApplication::instance()->uncaughtErrorEvents().dispatchEvent(event);
  std::ifstream logFile(log::LogImpl::currentFile(), std::ios::binary);
  std::stringstream logText;
  logText << logFile.rdbuf();
  EXPECT_EQ(logText.str(),
            "what is the problem?\ra handler failed\rerror occured: [2031] ,socket closed\r");
}

TEST_F(BootTest, AnEntryOfTwoFramesMovesToTheSecondAndBootsTenMillisecondsLater) {
  file("frame02.swf", hostPackage());
  auto timeline = std::make_shared<runtime::display::ClipSymbol>();
  timeline->frameCount = 2;
  {
    // The entry takes its two frames from the scope, so it must be constructed while the scope is
    // alive. The block ends the scope before the boot goes on to make clips of its own.
    runtime::display::MovieClip::TimelineScope scope(timeline, nullptr);
    entry = std::make_shared<qxsdk_GTMain>(stage(), introPackage(1));
  }
  // With a single frame the entry would boot without the move to a second one, and the checks
  // below would test another path.
  ASSERT_EQ(entry->totalFrames(), 2);
  stage().addChild(entry);
  while (!entry->frame01Loaded()) player.loop().advanceFrames(1);
  // The join moved the entry on and waits 10 ms for its second boot.
  EXPECT_EQ(entry->currentFrame(), 2);
  EXPECT_EQ(StandInFrame::made, 0);
  // 9 ms and then 1 ms pin the delay from both sides: nothing at 9, the host frame at 10.
  player.loop().advanceMs(9);
  EXPECT_EQ(StandInFrame::made, 0);
  player.loop().advanceMs(1);
  EXPECT_EQ(StandInFrame::made, 1);
}

// The boot stops for good, and the loading screen says which file it stopped on.
TEST_F(BootTest, AHostModuleOrEntryThatFailsStopsTheBootOnTheLoadingScreen) {
  // A null hostModule writes no file, an empty one stands for a valid host package, and other text
  // is written as the module's bytes.
  struct Case {
    const char* what;
    const char* hostModule;  // its bytes, or none
    const char* manifest;
    const char* named;
  };
  // The order matters, because files stay in the install folder from case to case. The case
  // without frame02.swf must come first, and the two without a manifest must come before those
  // that write res.txt; later cases overwrite what they need.
  const Case cases[] = {
      {"no frame02.swf", nullptr, nullptr, "frame02.swf"},
      {"a broken frame02.swf", "not a package", nullptr, "frame02.swf"},
      {"an entry missing", "", "gone.bin\r", "gone.bin"},
      {"an entry outside the install folder", "", "../outside.bin\r", "../outside.bin"},
      {"a picture that does not decode", "", "broken.png\r", "broken.png"},
  };
  std::vector<std::string> stopped;
  // Registered once, on a stage that lasts through all the cases; that is why the list is cleared
  // for each one.
  stage().addEventListener(QXGameEntry::STARTUP_STOPPED, [&stopped](runtime::events::Event& e) {
    stopped.push_back(static_cast<runtime::events::TextEvent&>(e).text);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old services are released first; a plain assignment would create the new ones while the
    // old were still alive.
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    // Each case runs SetUp and TearDown itself, inside the pair the test framework runs, so both
    // must bear being called twice in a row.
    SetUp();
    stopped.clear();
    if (c.hostModule && *c.hostModule) file("frame02.swf", c.hostModule);
    if (c.hostModule && !*c.hostModule) file("frame02.swf", hostPackage());
    if (c.manifest) file("res.txt", c.manifest);
    // It begins as a PNG does but holds no picture, so the file is found and only decoding can
    // fail. Only the last manifest names it.
    file("broken.png", "\x89PNG but no picture");
    start(introPackage(3));
    player.loop().advanceFrames(60);
    // Comparing the whole list also proves that the stop is announced once and for one file only.
    EXPECT_EQ(stopped, std::vector<std::string>{c.named});
    EXPECT_EQ(StandInFrame::made, 0);
    // A failure does not cut the intro short; it still reaches its last frame.
    EXPECT_TRUE(entry->animationEnd());
    ASSERT_TRUE(entry->loadingText());
    EXPECT_EQ(entry->loadingText()->stage(), &stage());
    EXPECT_TRUE(entry->bgShape());
    EXPECT_TRUE(entry->videoContainer()->stage());
    ASSERT_TRUE(entry->loadFailedText());
    EXPECT_EQ(entry->loadFailedText()->text(), std::string("Could not load ") + c.named);
    EXPECT_GT(entry->loadFailedText()->y(), entry->loadingText()->y());
    TearDown();
  }
}

TEST_F(BootTest, GameContentThatFailsStopsTheStartUpOnTheLoadingScreenNamingIt) {
  // Set after SetUp, which clears it. Unlike the cases above, the failure here comes from the host
  // frame itself, after the shell has loaded everything.
  StandInFrame::failedContent = "game.pkg";
  file("frame02.swf", hostPackage());
  int stopped = 0;
  stage().addEventListener(QXGameEntry::STARTUP_STOPPED,
                           [&stopped](runtime::events::Event&) { ++stopped; });
  start(introPackage(3));
  player.loop().advanceFrames(60);
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(entry->gameReady());
  ASSERT_TRUE(entry->loadingText());
  EXPECT_EQ(entry->loadingText()->stage(), &stage());
  ASSERT_TRUE(entry->loadFailedText());
  EXPECT_EQ(entry->loadFailedText()->stage(), &stage());
  EXPECT_EQ(entry->loadFailedText()->text(), "Could not load game.pkg");
}

TEST_F(BootTest, TheTrackerStartsUnlessTheSystemsNameHoldsWinAndTheMarkerSetsDebugMode) {
  runtime::extensions::AnalyticsExtension::setEndpoint("http://127.0.0.1:1/collect");
  struct Case {
    const char* os;
    bool tracker;
  };
  // The match is on "win" anywhere in the name, in either case: "Darwin" ends in it and so gets no
  // tracker, while "iPhone OS 17" does not hold it.
  const Case cases[] = {{"Linux 6.1.0-28-amd64", true},
                        {"Windows 10", false},
                        {"WINDOWS", false},
                        {"Darwin 23.1", false},
                        {"iPhone OS 17", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    // The name must be set before start(), which settles the tracker at once: no frame runs before
    // the check.
    runtime::system::RuntimeFacts::setOs(c.os);
    settings::Screen::reset();
    start(nullptr);
    EXPECT_EQ(bool(kit::analytics::Tracker::tracker()), c.tracker);
    // The stage outlives the case, so the entry is taken off before the next one is added.
    stage().removeChild(entry.get());
  }
  EXPECT_FALSE(settings::GameInfo::host().isDebug());
  // An empty file is enough: its presence, not its content, turns debug mode on. The starts above
  // ran without it and left the mode off.
  file("ip.txt", "");
  start(nullptr);
  EXPECT_TRUE(settings::GameInfo::host().isDebug());
  // Without an intro nothing is loaded and the boot never runs.
  player.loop().advanceFrames(10);
  EXPECT_TRUE(requests().empty());
  EXPECT_FALSE(QXGameEntry::videoObj);
}

}  // namespace
}  // namespace shell::boot
