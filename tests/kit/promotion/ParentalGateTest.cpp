#include <random>

#include "kit/promotion/ParentalGate.h"
#include "runtime/events/MouseEvent.h"
#include "shell/settings/GameInfo.h"
#include "tests/kit/promotion/PromotionFixture.h"

namespace tests::kit::promotion {
namespace {

using ::kit::promotion::ParentalGate;
using ::kit::promotion::PromotionEntryNative;
using runtime::system::Browser;
using shell::settings::GameInfo;

class GateTest : public PromotionTest {
 protected:
  void SetUp() override {
    PromotionTest::SetUp();
    entry = std::make_shared<PromotionEntryNative>("http://127.0.0.1:9/cp/icons.png",
                                                   "https://x.test/a.html");
    stage().addChild(entry);
    GameInfo::host().parentalGate = "1";
  }
  void TearDown() override {
    GameInfo::host().parentalGate = "0";
    if (auto gate = ParentalGate::showing()) gate->close();
    entry.reset();
    PromotionTest::TearDown();
  }
  static void click(runtime::display::DisplayObject& object) {
    object.dispatchEvent(runtime::events::MouseEvent(runtime::events::MouseEvent::CLICK, true));
  }
  // A part of the showing gate's card.
  static runtime::display::DisplayObject& part(const std::string& name) {
    auto card = std::dynamic_pointer_cast<runtime::display::DisplayObjectContainer>(
        ParentalGate::showing()->getChildByName("gateCard"));
    return *card->getChildByName(name);
  }
  void tap(int digit) { click(part("gateKey" + std::to_string(digit))); }

  std::shared_ptr<PromotionEntryNative> entry;
};

TEST_F(GateTest, OffByDefaultTheLinkOpensAtOnce) {
  // A new GameInfo shows the default, because SetUp has already changed the host's.
  EXPECT_EQ(GameInfo().parentalGate, "0");
  GameInfo::host().parentalGate = "0";
  click(*entry);
  EXPECT_FALSE(ParentalGate::showing());
  EXPECT_EQ(Browser::requests().size(), 1u);
}

TEST_F(GateTest, TheRightDigitsInOrderLeaveTheApp) {
  click(*entry);
  const auto gate = ParentalGate::showing();
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->parent(), &stage());
  EXPECT_EQ(stage().getChildIndex(gate.get()), stage().numChildren() - 1);
  EXPECT_TRUE(Browser::requests().empty());
  for (int digit = 1; digit <= 9; ++digit) {
    const auto bounds = part("gateKey" + std::to_string(digit)).getBounds(&stage());
    EXPECT_GE(bounds.width, 56);
    EXPECT_GE(bounds.height, 56);
  }
  // A second press on the link while it asks changes nothing.
  click(*entry);
  EXPECT_EQ(ParentalGate::showing(), gate);
  const auto digits = gate->challenge();
  tap(digits[0]);
  tap(digits[1]);
  EXPECT_TRUE(Browser::requests().empty());
  tap(digits[2]);
  EXPECT_FALSE(ParentalGate::showing());
  EXPECT_FALSE(gate->parent());
  EXPECT_EQ(Browser::requests(),
            (std::vector<Browser::Request>{{Browser::Kind::WEB, "https://x.test/a.html", true}}));
}

TEST_F(GateTest, AWrongDigitOrTheCloseButtonStaysInTheApp) {
  click(*entry);
  const auto digits = ParentalGate::showing()->challenge();
  tap(digits[0]);
  tap(digits[0] % 9 + 1 == digits[1] ? digits[1] % 9 + 1 : digits[0] % 9 + 1);
  EXPECT_FALSE(ParentalGate::showing());
  click(*entry);
  ASSERT_TRUE(ParentalGate::showing());
  click(part("gateClose"));
  EXPECT_FALSE(ParentalGate::showing());
  EXPECT_TRUE(Browser::requests().empty());
}

// A child tapping keys at random until the gate goes away gets through about once in 500 tries.
TEST_F(GateTest, RandomTappingRarelyGetsThrough) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> key(1, 9);
  const int tries = 1000;
  for (int i = 0; i < tries; ++i) {
    click(*entry);
    while (ParentalGate::showing()) tap(key(random));
  }
  // About 2 passes are expected in 1000 tries, so 8 leaves room for chance.
  EXPECT_LE(Browser::requests().size(), 8u);
}

// The gate covers the whole screen whatever the stage's scale mode, its card keeps its physical
// size (in the screen's density-independent units) and shrinks only to fit a landscape phone.
TEST_F(GateTest, TheCardKeepsItsSizeOnEveryScreen) {
  // A key is 64 units and its 4-unit outline; a 1280x720 phone is 360 units high.
  const struct {
    int width, height;
    double keyPixels;
  } screens[] = {{800, 600, 68}, {2048, 1536, 2 * 68}, {1280, 720, 2 * 68 * (360.0 - 24) / 430}};
  for (const auto& screen : screens) {
    makeHost(screen.width, screen.height);
    stage().setScaleMode(runtime::display::Stage::SHOW_ALL);
    entry = std::make_shared<PromotionEntryNative>("http://127.0.0.1:9/cp/icons.png",
                                                   "https://x.test/a.html");
    stage().addChild(entry);
    click(*entry);
    ASSERT_TRUE(ParentalGate::showing());
    const auto veil = onScreen(*ParentalGate::showing());
    EXPECT_NEAR(veil.x, 0, 1e-6) << screen.width;
    EXPECT_NEAR(veil.width, screen.width, 1e-6);
    EXPECT_NEAR(veil.height, screen.height, 1e-6);
    const auto card = onScreen(*ParentalGate::showing()->getChildByName("gateCard"));
    EXPECT_GE(card.y, 0) << screen.width;
    EXPECT_LE(card.y + card.height, screen.height) << screen.width;
    EXPECT_NEAR(onScreen(part("gateKey5")).width, screen.keyPixels, 0.5) << screen.width;
    ParentalGate::showing()->close();
  }
}

// A phone turned while the gate asks: the gate covers the new screen, its card fits it, and the
// answer begun before the turn goes on after it.
TEST_F(GateTest, TheGateFollowsTheScreenWhenItChangesSize) {
  makeHost(720, 1280);
  stage().setScaleMode(runtime::display::Stage::SHOW_ALL);
  stage().addChild(entry);
  click(*entry);
  const auto gate = ParentalGate::showing();
  ASSERT_TRUE(gate);
  tap(gate->challenge()[0]);
  for (const auto& [width, height] : {std::pair{1280, 720}, {2048, 1536}}) {
    stage().setWindowSize(width, height);
    const auto veil = onScreen(*gate);
    EXPECT_NEAR(veil.x, 0, 1e-6) << width;
    EXPECT_NEAR(veil.y, 0, 1e-6) << width;
    EXPECT_NEAR(veil.width, width, 1e-6) << width;
    EXPECT_NEAR(veil.height, height, 1e-6) << width;
    const auto card = onScreen(*gate->getChildByName("gateCard"));
    EXPECT_GE(card.x, 0) << width;
    EXPECT_GE(card.y, 0) << width;
    EXPECT_LE(card.right(), width) << width;
    EXPECT_LE(card.bottom(), height) << width;
  }
  tap(gate->challenge()[1]);
  EXPECT_TRUE(Browser::requests().empty());
  tap(gate->challenge()[2]);
  EXPECT_FALSE(ParentalGate::showing());
  EXPECT_EQ(Browser::requests().size(), 1u);
}

}  // namespace
}  // namespace tests::kit::promotion
