/*
 * Checks the question that stands between a promotion link and the browser. SetUp puts an entry on
 * the stage and switches the gate on; click() on the entry raises ParentalGate::showing(), and
 * tap() presses its digit keys by child name. The challenge's three digits in order open the link;
 * a wrong digit or the close button removes the gate with no request made.
 */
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
    // A failed test can leave the gate up; it is closed while the stage and the entry still exist.
    if (auto gate = ParentalGate::showing()) gate->close();
    entry.reset();
    PromotionTest::TearDown();
  }
  static void click(runtime::display::DisplayObject& object) {
    object.dispatchEvent(runtime::events::MouseEvent(runtime::events::MouseEvent::CLICK, true));
  }
  void tap(int digit) {
    click(*ParentalGate::showing()->getChildByName("gateKey" + std::to_string(digit)));
  }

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
  // This reference keeps the gate alive after it closes, so its parent can still be checked.
  const auto gate = ParentalGate::showing();
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->parent(), &stage());
  EXPECT_EQ(stage().getChildIndex(gate.get()), stage().numChildren() - 1);
  EXPECT_TRUE(Browser::requests().empty());
  for (int digit = 1; digit <= 9; ++digit) {
    const auto bounds =
        gate->getChildByName("gateKey" + std::to_string(digit))->getBounds(&stage());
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
  // The tapped digit follows digits[0], 9 wrapping to 1; if that happens to be the right second
  // digit, the one after it is taken. For 3, 4 it taps 5; for 3, 7 it taps 4.
  tap(digits[0] % 9 + 1 == digits[1] ? digits[1] % 9 + 1 : digits[0] % 9 + 1);
  EXPECT_FALSE(ParentalGate::showing());
  click(*entry);
  ASSERT_TRUE(ParentalGate::showing());
  click(*ParentalGate::showing()->getChildByName("gateClose"));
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

}  // namespace
}  // namespace tests::kit::promotion
