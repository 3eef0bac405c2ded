/*
 * Loads the built demo package into a headless 800 by 600 host and checks it the way a player
 * would meet it. The fixture puts the package's root clip on the stage, and the tests then either
 * step frames directly or send scripts through a driver. Results are read from the display tree,
 * the host's exit code, and the dialogs and browser requests, which are static state outside the
 * fixture and so are emptied before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine_demo/Dancer.h"
#include "engine_demo/DemoLinks.h"
#include "engine_demo/registerClasses.h"
#include "runtime/driver/Driver.h"
#include "runtime/driver/DriverScript.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/system/Browser.h"
#include "runtime/system/KeyMap.h"
#include "runtime/system/NativeDialog.h"
#include "tests/runtime/system/BinaryTree.h"

namespace engine_demo {
namespace {

using runtime::display::DisplayObject;
using runtime::display::MovieClip;
using runtime::system::NativeDialog;

// The built demo package on a headless stage, as the program shows it.
class EngineDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeDialog::reset();
    runtime::system::Browser::clearRequests();
    registerClasses();
    std::ifstream in(tests::binaryTree() / "app" / "engine_demo.pkg", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty()) << "engine_demo.pkg is not built";
    loader->load("engine_demo.pkg", std::move(bytes));
    // A frame has to pass between load and the checks: error and content are read only after the
    // host has run.
    host.advanceFrames(1);
    ASSERT_TRUE(loader->error().empty()) << loader->error();
    root = std::dynamic_pointer_cast<MovieClip>(loader->content());
    ASSERT_NE(root, nullptr);
    root->setName("engineDemo");
    host.player().stage().addChild(root);
  }
  void TearDown() override { NativeDialog::reset(); }

  // Each call builds a new Driver on the fixture's one host, so an open dialog or the current
  // screen carries over from one script to the next.
  void run(const std::string& script) {
    runtime::driver::Driver driver(host, out);
    driver.run(runtime::driver::DriverScript::parse(script, "engine-demo"));
  }
  // Null when the root has no child of that name or the child is not a MovieClip.
  std::shared_ptr<MovieClip> unit(const std::string& screen) const {
    return std::dynamic_pointer_cast<MovieClip>(root->getChildByName(screen));
  }

  runtime::driver::HeadlessHost host{800, 600};
  std::filesystem::path out = tests::binaryTree() / "e2e-engine-demo";
  std::shared_ptr<runtime::module::ModuleLoader> loader =
      std::make_shared<runtime::module::ModuleLoader>();
  std::shared_ptr<MovieClip> root;
};

// The lowest edge, on the stage, of what a screen writes at its top: its title, its hint and
// the card behind them.
double bottomOfTitles(const MovieClip& screen) {
  // Parts a screen lacks are skipped, and y grows downwards: a card at y 10, 100 high, and a title
  // ending at 60 give 110.
  double bottom = 0;
  for (const char* name : {"card", "title", "hint"}) {
    if (const auto part = screen.getChildByName(name)) {
      const auto box = part->getBounds(&screen);
      bottom = std::max(bottom, box.y + box.height);
    }
  }
  return bottom;
}

TEST_F(EngineDemo, BellaHopsClearOfTheTitlesOnEveryScreen) {
  for (const char* screen : {"rehearsal", "garden", "curtaincall"}) {
    SCOPED_TRACE(screen);
    root->gotoAndStop(screen);
    host.advanceFrames(2);
    const auto shown = unit(screen);
    ASSERT_NE(shown, nullptr);
    const auto bella = std::dynamic_pointer_cast<Dancer>(shown->getChildByName("dancer"));
    ASSERT_NE(bella, nullptr);
    const double titles = bottomOfTitles(*shown);
    // With no part found the helper returns 0, which would let the hop comparison below pass
    // without testing anything.
    EXPECT_GT(titles, 100) << "the screen has its titles";
    bella->hop();
    // Starts at the stage's height and keeps the smallest y seen over 20 frames, in the same
    // coordinates as the titles.
    double highest = 600;
    for (int frame = 0; frame < 20; ++frame) {
      host.advanceFrames(1);
      const auto body = bella->getChildByName("body");
      ASSERT_NE(body, nullptr);
      highest = std::min(highest, body->getBounds(shown.get()).y);
    }
    EXPECT_GT(highest, titles) << "her ears stay below the titles at the top of the hop";
  }
}

TEST_F(EngineDemo, TheBackKeyAsksBeforeTheDemoEnds) {
  run("until //next_button visible within 3000\nframes 2\nkey BACK\nframes 2\n");
  ASSERT_FALSE(host.exitCode().has_value()) << "the back key alone does not end it";
  ASSERT_EQ(NativeDialog::openDialogs().size(), 1u);
  EXPECT_EQ(NativeDialog::openDialogs().front()->buttons().size(), 2u);
  // Answer 1 closes the question and the demo runs on; two further presses must then leave a
  // single dialog open.
  run("answer 1\nframes 2\nkey BACK\nkey BACK\nframes 2\n");
  EXPECT_FALSE(host.exitCode().has_value()) << "cancelled";
  ASSERT_EQ(NativeDialog::openDialogs().size(), 1u) << "one question at a time";
  run("answer 0\nframes 2\n");
  EXPECT_EQ(host.exitCode(), 0);
}

TEST_F(EngineDemo, TheLogoButtonOpensThePortal) {
  run("until //rehearsal/logo_button visible within 3000\nframes 45\ntap //rehearsal/logo_button\n"
      "frames 2\n");
  const auto& requests = runtime::system::Browser::requests();
  ASSERT_EQ(requests.size(), 1u);
  // Searching backwards from position 0 can match only there, so this tests that the target starts
  // with the portal's address.
  EXPECT_EQ(requests.front().target.rfind(DemoLinks::PORTAL, 0), 0u) << requests.front().target;
  EXPECT_NE(requests.front().target.find("utm_content=logo_button"), std::string::npos)
      << requests.front().target;
}

}  // namespace
}  // namespace engine_demo
