/*
 * Checks how manifest text is split into entry names, and how a manifest resource then loads those
 * entries through ResManager. The fixture writes files into a temporary install directory, steps a
 * frame loop on a manual clock, and records two things: each url request with the cache's contents
 * at that moment, and each errorCode given to the callback. The order of the load is read from
 * those two lists.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "../../runtime/system/TempDirectory.h"
#include "resources/Console.h"
#include "resources/ResLoaderNames.h"
#include "resources/ResManager.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "runtime/system/FrameLoop.h"
#include "shell/boot/GameConfig.h"

namespace shell::boot {
namespace {

using resources::ResManager;

TEST(GameConfigEntriesTest, ManifestRules) {
  struct Case {
    const char* text;
    std::vector<std::string> entries;
  };
  // A lone \r, a lone \n and the pair all end a line. On a kept line every comma separates two
  // entries, even empty ones, so "a,,b," gives four. A # starts a comment only as the first
  // character that is not blank, which is why "x # not a comment" stays whole.
  const Case cases[] = {
      {"a.png , b.png\r# two images above\rc.png", {"a.png", "b.png", "c.png"}},
      {"a.png\r\nb.png\r\n", {"a.png", "b.png"}},
      {"a.png\nb.png\n", {"a.png", "b.png"}},
      {"# only a comment\nframe.png", {"frame.png"}},
      {" \r\n\t#comment\r\r\n   \n", {}},
      {"", {}},
      {"a,,b,", {"a", "", "b", ""}},
      {"  #not, a list", {}},
      {"x # not a comment", {"x # not a comment"}},
      {"\xEF\xBB\xBF"
       "first.png",
       {"first.png"}},
      {"http://host/a.png, sub/b.bin", {"http://host/a.png", "sub/b.bin"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameConfig::parseEntries(c.text), c.entries) << c.text;
  }
}

class GameConfigTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    loop.makeCurrent();
    runtime::system::Files::setInstallDirectory(dir.path());
    // At each request, the names the cache already holds.
    resources::Console::setSink([this](std::string_view line) {
      // The prefix is 13 characters long, which is the offset substr uses below to leave only the
      // name.
      if (!line.starts_with("url request: ")) return;
      std::string held;
      for (const auto& [path, res] : ResManager::resList()) held += path + ";";
      requests.push_back(std::string(line.substr(13)) + " after " + held);
    });
  }
  void TearDown() override {
    // The directory and the sink are process-wide, and the sink captures this fixture, so both are
    // taken back before it is destroyed.
    runtime::system::Files::setInstallDirectory({});
    resources::Console::setSink({});
  }
  void file(const std::string& name, const std::string& text) {
    std::ofstream(dir.path() / name, std::ios::binary) << text;
  }
  // Requests the manifest as the boot does; the callback records its errorCode.
  std::shared_ptr<GameConfig> load(const std::string& name) {
    auto res = ResManager::getResAsync(
        name,
        [this](const std::shared_ptr<resources::Res>& res) {
          codes.push_back(std::static_pointer_cast<GameConfig>(res)->errorCode);
        },
        resources::ResLoaderNames::DoubleThreading,
        [](const std::string& path) { return std::make_shared<GameConfig>(path); });
    return std::static_pointer_cast<GameConfig>(res);
  }

  TempDirectory dir;
  runtime::system::Clock clock{runtime::system::Clock::Kind::MANUAL};
  // Must stay below the clock, since members are built in the order of their declaration.
  runtime::system::FrameLoop loop{clock};
  std::vector<std::string> requests;
  std::vector<int> codes;
};

TEST(GameConfigEntriesTest, AnOverlongLineIsSkippedAndSaidShortly) {
  std::vector<std::string> said;
  runtime::system::Diagnostics::setRecorder(
      [&said](const std::string& line) { said.push_back(line); });
  const std::string huge(10 << 20, 'a');
  EXPECT_EQ(GameConfig::parseEntries("a.png\r\n" + huge + "\r\nb.png\r\n"),
            (std::vector<std::string>{"a.png", "b.png"}));
  // The recorder refers to a local vector, and a failing ASSERT would return early, so it is
  // removed before the checks.
  runtime::system::Diagnostics::setRecorder({});
  runtime::system::Diagnostics::reset();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_LT(said[0].size(), 200u);
  EXPECT_TRUE(said[0].starts_with("res.txt: line 2 is 10485760 bytes long")) << said[0];
}

TEST_F(GameConfigTest, EntriesLoadOneAfterAnotherInFileOrderThenTheManifestCompletes) {
  // The comma after c.bin yields an empty last entry. It causes no request, and the manifest still
  // completes with code 0.
  file("res.txt", "a.bin , b.bin\r\n# comment\r\nc.bin,\r\n");
  file("a.bin", "A");
  file("b.bin", "B");
  file("c.bin", "C");
  auto manifest = load("res.txt");
  loop.advanceFrames(30);
  EXPECT_EQ(requests, (std::vector<std::string>{"res.txt after ", "a.bin after ",
                                                "b.bin after a.bin;", "c.bin after a.bin;b.bin;"}));
  EXPECT_EQ(codes, (std::vector<int>{0}));
  // Cached last, once every entry has called back; a configuration kind stays in progress.
  EXPECT_EQ(ResManager::markList().back(), "res.txt");
  EXPECT_EQ(manifest->state, resources::ResState::LoadInProgress);
}

TEST_F(GameConfigTest, AManifestOfCommentsCompletesOnALaterTurnWithoutRequests) {
  file("res.txt", "# nothing\r\n\r\n   \r\n");
  load("res.txt");
  // The callback does not run inside load(), even when there is nothing to fetch.
  EXPECT_TRUE(codes.empty());
  loop.advanceFrames(5);
  EXPECT_EQ(requests, (std::vector<std::string>{"res.txt after "}));
  EXPECT_EQ(codes, (std::vector<int>{0}));
}

TEST_F(GameConfigTest, AnEntryThatFailsStopsTheManifestForGood) {
  file("res.txt", "a.bin\rmissing.bin\rc.bin");
  file("a.bin", "A");
  file("c.bin", "C");
  load("res.txt");
  loop.advanceFrames(60);
  // The failed entry is the last one requested: c.bin exists but is not asked for, and the
  // manifest's callback does not run.
  EXPECT_EQ(requests.back(), "missing.bin after a.bin;");
  EXPECT_TRUE(codes.empty());
  EXPECT_FALSE(ResManager::getRes("c.bin"));
}

TEST_F(GameConfigTest, CachedEntriesStillRunOneStepPerTurn) {
  file("res.txt", "a.bin,a.bin,a.bin");
  file("a.bin", "A");
  load("res.txt");
  loop.advanceFrames(30);
  // One request is for the manifest and one for a.bin; its two repeats are served from the cache.
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_EQ(ResManager::getRes("a.bin")->numVisited, 4);
  EXPECT_EQ(codes, (std::vector<int>{0}));
}

}  // namespace
}  // namespace shell::boot
