/*
 * Drives ModuleLoader through a frame loop that the tests advance by hand. load() only starts the
 * work; on a later frame the loader either adds the package's definitions to its
 * ApplicationDomain, creates the root as its content and dispatches COMPLETE, or dispatches
 * IO_ERROR and leaves the domain as it was. The fixture writes both events as strings into one
 * list, so a test can check the outcome and its order together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/module/ClassRegistry.h"
#include "runtime/module/Module.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/module/PackageWriter.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"
#include "tests/runtime/module/TestAssets.h"

namespace runtime::module {
namespace {

// Holds the clock, loop and domain that the loaders of one test share. A new fixture is built for
// each test, so definitions and recorded events do not carry over.
class ModuleLoaderTest : public ::testing::Test {
 protected:
  // Loaders are not given a loop, so the fixture's own must be the current one before a test
  // starts a load.
  ModuleLoaderTest() { loop.makeCurrent(); }

  // Records the events a loader dispatches.
  std::shared_ptr<ModuleLoader> loader(std::shared_ptr<ApplicationDomain> into) {
    // The listeners capture the fixture and not the loader, so they do not keep the loader alive;
    // one test depends on that.
    auto result = std::make_shared<ModuleLoader>(std::move(into));
    result->addEventListener(events::Event::COMPLETE,
                             [this](events::Event&) { seen.push_back("complete"); });
    result->addEventListener(events::IOErrorEvent::IO_ERROR, [this](events::Event& event) {
      // The cast relies on events of this type being IOErrorEvents. The prefix "ioError: " is 9
      // characters long, a length that is used below to cut it off again.
      seen.push_back("ioError: " + static_cast<events::IOErrorEvent&>(event).text);
    });
    return result;
  }

  // Declared before the loop, which is constructed from it; members are built in this order and
  // destroyed in reverse.
  system::Clock clock{system::Clock::Kind::MANUAL};
  system::FrameLoop loop{clock};
  std::shared_ptr<ApplicationDomain> domain = std::make_shared<ApplicationDomain>();
  std::vector<std::string> seen;
};

// GameRoot has 8 frames here, which tells it apart from the 2-frame GameRoot of the host package
// below.
const char* GAME = R"({ "root": "GameRoot", "symbols": {
  "Box": { "frames": 1 },
  "GameRoot": { "frames": 8, "layers": [ { "spans": [ { "symbol": "Box", "name": "curtain" } ] } ] } } })";

TEST_F(ModuleLoaderTest, CompletesOnALaterFrame) {
  auto game = loader(domain);
  game->load("game.pkg", TestAssets::package(GAME));
  EXPECT_TRUE(game->isLoading());
  EXPECT_TRUE(seen.empty()) << "nothing completes inside load()";
  // Names become visible in the domain on completion, not when the load starts.
  EXPECT_FALSE(domain->hasDefinition("GameRoot"));

  loop.advanceFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(game->isLoading());
  EXPECT_TRUE(domain->hasDefinition("GameRoot"));
  auto root = std::dynamic_pointer_cast<display::MovieClip>(game->content());
  ASSERT_TRUE(root);
  EXPECT_EQ(root->totalFrames(), 8);
  EXPECT_TRUE(root->getChildByName("curtain"));
  EXPECT_EQ(root->getChildByName("curtain")->root(), root.get())
      << "the content is its clips' root";
  EXPECT_EQ(game->module()->name(), "game.pkg");
}

TEST_F(ModuleLoaderTest, BrokenPackagesFailWithAnErrorEvent) {
  struct Case {
    TestAssets::Bytes bytes;
    std::string text;
  };
  // A real zip package that lacks only library.json, so it gets past the archive check and fails
  // at the entry.
  PackageWriter noLibrary;
  noLibrary.add("art/shapes.svg", TestAssets::svg());
  std::vector<Case> cases = {
      {TestAssets::bytes("PK\x03\x04 not really"), "package \"bad.pkg\": not a zip package"},
      {noLibrary.finish(), "package \"bad.pkg\", entry \"library.json\": missing entry"},
      {TestAssets::package("[]"),
       "package \"bad.pkg\", entry \"library.json\": expected an object"},
      {TestAssets::package(R"({ "symbols": { "a": { "picture": "img/none.png" } } })"),
       "package \"bad.pkg\", entry \"img/none.png\": missing asset"},
  };
  for (const Case& c : cases) {
    // The cases share the list of events, so it is emptied before each; the loader is new each
    // time.
    seen.clear();
    auto bad = loader(domain);
    bad->load("bad.pkg", c.bytes);
    loop.advanceFrames(1);
    ASSERT_EQ(seen.size(), 1u);
    // rfind from position 0 matches only at the start, so the text may go on with details after
    // the expected part.
    EXPECT_EQ(seen[0].rfind("ioError: " + c.text, 0), 0u) << seen[0];
    EXPECT_EQ(bad->error(), seen[0].substr(9));
    EXPECT_FALSE(bad->module());
    EXPECT_FALSE(bad->isLoading());
    // The domain is shared by the cases, so a name left behind by one failed load would show here.
    EXPECT_TRUE(domain->definitionNames().empty());
  }
}

TEST_F(ModuleLoaderTest, ARootWhoseConstructionThrowsFailsTheLoad) {
  // The registry is one instance for the whole process, so the class must be taken out again by
  // hand.
  ClassRegistry::instance().add("ThrowingRoot", []() -> std::shared_ptr<display::DisplayObject> {
    throw std::runtime_error("no settings");
  });
  auto broken = loader(domain);
  broken->load("root.pkg", TestAssets::package(R"({ "root": "R", "symbols": {
    "R": { "class": "ThrowingRoot" } } })"));
  loop.advanceFrames(1);
  // Removed only after the frame on which the root is created, and before the first ASSERT, which
  // could leave the test early.
  ClassRegistry::instance().remove("ThrowingRoot");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0],
            "ioError: package \"root.pkg\": cannot create the root symbol \"R\": no settings");
  EXPECT_FALSE(broken->content());
}

TEST_F(ModuleLoaderTest, ANewLoadReplacesOneInProgress) {
  auto game = loader(domain);
  // These bytes would end in an ioError if this load were still carried out.
  game->load("first.pkg", TestAssets::bytes("broken"));
  game->load("game.pkg", TestAssets::package(GAME));
  // Two frames, so that a late event from the replaced load would have time to show up.
  loop.advanceFrames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"complete"}));
  EXPECT_EQ(game->name(), "game.pkg");
}

TEST_F(ModuleLoaderTest, AHostCarriesItsGameAsANestedPackage) {
  TestAssets::Bytes game = TestAssets::package(GAME);
  auto host = loader(domain);
  // The host's "content" symbol is data: the bytes of a whole package stored as an entry. The host
  // also defines a GameRoot, to make the names clash.
  host->load("frame02.swf", TestAssets::package(R"({ "symbols": {
    "frame02": { "frames": 1 }, "GameRoot": { "frames": 2 }, "content": { "data": "game.pkg" } } })",
                                                {{"game.pkg", game}}));
  loop.advanceFrames(1);
  ASSERT_EQ(seen, (std::vector<std::string>{"complete"}));
  EXPECT_EQ(*domain->data("content"), game);

  // The game's own GameRoot is created as its content; the name stays the host's.
  auto content = loader(domain);
  content->load("game.pkg", domain->data("content"));
  loop.advanceFrames(1);
  ASSERT_EQ(seen, (std::vector<std::string>{"complete", "complete"}));
  // The domain already had GameRoot from the host, so the loader reports the name as kept, while
  // Box is new and comes from the game.
  EXPECT_EQ(content->keptNames(), (std::vector<std::string>{"GameRoot"}));
  EXPECT_EQ(std::dynamic_pointer_cast<display::MovieClip>(content->content())->totalFrames(), 8);
  EXPECT_EQ(domain->definingModule("GameRoot"), host->module());
  EXPECT_EQ(domain->definingModule("Box"), content->module());
}

TEST_F(ModuleLoaderTest, ALoaderGoneBeforeCompletionIsForgotten) {
  auto game = loader(domain);
  game->load("game.pkg", TestAssets::package(GAME));
  // Drops the test's only reference while the load is pending. The loop must not keep the loader
  // alive, so no event arrives and no name is defined.
  game.reset();
  loop.advanceFrames(1);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(domain->hasDefinition("GameRoot"));
}

}  // namespace
}  // namespace runtime::module
