/*
 * Checks how native dialogs are shown, answered and closed, in two settings. Headless dialogs wait
 * in a list until answer() or a policy picks a button; desktop dialogs without a message box
 * system are drawn on the stage and answered by taps. Either way the answer arrives as a SELECT
 * event carrying the button index. Mode, policy, desktop and open dialogs are shared through
 * NativeDialog's static functions, so each fixture resets what it changed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/system/Clock.h"
#include "runtime/system/DialogEvent.h"
#include "runtime/system/DialogPanel.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/Player.h"
#include "runtime/system/RuntimeFacts.h"

namespace runtime::system {
namespace {

class NativeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeDialog::setMode(NativeDialog::Mode::HEADLESS);
    // A policy answers on a frame, so the loop the test advances has to be the current one.
    loop.makeCurrent();
  }
  void TearDown() override {
    // Open dialogs are dropped first, then the policy and the mode go back, so that no dialog or
    // setting reaches the next test.
    NativeDialog::reset();
    NativeDialog::setPolicy(std::nullopt);
    NativeDialog::setMode(NativeDialog::Mode::DESKTOP);
  }
  // Records the answers a dialog receives.
  static void listen(const std::shared_ptr<NativeDialog>& dialog, std::vector<int>& answers) {
    // The list is captured by reference and must outlive every answer the dialog can still
    // receive.
    dialog->addEventListener(DialogEvent::SELECT, [&answers](events::Event& event) {
      answers.push_back(static_cast<DialogEvent&>(event).index);
    });
  }

  // Declared before the loop because the loop is built on it. Being manual, it leaves the tests to
  // decide when frames pass.
  Clock clock{Clock::Kind::MANUAL};
  FrameLoop loop{clock};
};

TEST_F(NativeDialogTest, TheDriverAnswersTheDialogOnTop) {
  std::vector<int> firstAnswers, secondAnswers;
  auto first = NativeDialog::show("退出游戏", "确认要退出游戏么？", {"确定", "取消"});
  auto second = NativeDialog::show("Again", "Second press", {"确定", "取消"});
  listen(first, firstAnswers);
  listen(second, secondAnswers);
  loop.advanceFrames(3);
  // Without a policy, headless dialogs wait for the driver.
  EXPECT_TRUE(firstAnswers.empty());
  ASSERT_EQ(NativeDialog::openDialogs().size(), 2u);

  // The latest dialog shown is on top, so this answers second. Once that one has closed, the next
  // answer reaches first.
  NativeDialog::answer(1);
  EXPECT_EQ(secondAnswers, std::vector<int>{1});
  EXPECT_FALSE(second->isOpen());
  NativeDialog::answer(0);
  EXPECT_EQ(firstAnswers, std::vector<int>{0});
  EXPECT_TRUE(NativeDialog::openDialogs().empty());
  // With nothing open there is no dialog to take the answer, and the call throws.
  EXPECT_THROW(NativeDialog::answer(0), std::runtime_error);
}

TEST_F(NativeDialogTest, AnswersOutsideTheButtonsAreRefused) {
  // Shown without a button list, a dialog gets a single "OK", so 0 is the only index it accepts.
  auto dialog = NativeDialog::show("提示", "已经将照片保存到您的相册");
  ASSERT_EQ(dialog->buttons(), std::vector<std::string>{"OK"});
  EXPECT_THROW(NativeDialog::answer(1), std::runtime_error);
  EXPECT_THROW(NativeDialog::answer(-1), std::runtime_error);
  // A refused index leaves the dialog open and waiting.
  EXPECT_TRUE(dialog->isOpen());
  // Three buttons are refused when the dialog is shown, not when it is answered.
  EXPECT_THROW(NativeDialog::show("t", "m", {"a", "b", "c"}), std::invalid_argument);
}

TEST_F(NativeDialogTest, APolicyAnswersOnTheNextFrame) {
  NativeDialog::setPolicy(1);
  std::vector<int> answers;
  auto dialog = NativeDialog::show("退出游戏", "确认要退出游戏么？", {"确定", "取消"});
  // Listening after show() is early enough, because the policy waits for the next frame.
  listen(dialog, answers);
  EXPECT_TRUE(answers.empty());  // never within show()
  loop.advanceFrames(1);
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_FALSE(dialog->isOpen());

  // A policy button the dialog lacks closes it unanswered.
  std::vector<int> single;
  // The policy still says button 1, but this dialog has only button 0. Its listener gets DISMISSED
  // instead of an index.
  auto alert = NativeDialog::show("提示", "saved");
  listen(alert, single);
  loop.advanceFrames(1);
  EXPECT_EQ(single, std::vector<int>{DialogEvent::DISMISSED});
}

TEST_F(NativeDialogTest, ADialogOpenedByAnAnswerWaitsForItsOwnFrame) {
  NativeDialog::setPolicy(0);
  std::vector<int> answers;
  auto first = NativeDialog::show("a", "first", {"yes", "no"});
  // Declared outside the listener so that the dialog made during the answer can be checked
  // afterwards.
  std::shared_ptr<NativeDialog> second;
  first->addEventListener(DialogEvent::SELECT, [&](events::Event&) {
    second = NativeDialog::show("b", "second", {"yes", "no"});
    listen(second, answers);
  });
  // This frame answers first, whose listener opens second. The new dialog must not be answered in
  // the same pass; the next frame does that.
  loop.advanceFrames(1);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->isOpen());
  loop.advanceFrames(1);
  EXPECT_EQ(answers, std::vector<int>{0});
}

// A desktop without any message box system: no display server to ask. The dialog is drawn
// over the stage of a 1280 x 720 screen showing an 800 x 600 game stretched (exactFit).
class DrawnDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    RuntimeFacts::setScreenSize(ScreenSize{1280, 720});
    player = std::make_unique<Player>(clock, 800, 600);
    player->stage().setScaleMode(display::Stage::EXACT_FIT);
    NativeDialog::setMode(NativeDialog::Mode::DESKTOP);
    // No window is given, only the stage to draw on. The cast turns the object's shared pointer
    // into one to Stage that shares its ownership.
    NativeDialog::setDesktop(
        nullptr, std::static_pointer_cast<display::Stage>(player->stage().sharedFromThis()));
    // Covers the whole 800 x 600 stage, so a press that gets past the dialog is counted wherever
    // it lands.
    beneath->graphics().beginFill(0x00FF00);
    beneath->graphics().drawRect(0, 0, 800, 600);
    beneath->graphics().endFill();
    beneath->addEventListener(events::MouseEvent::MOUSE_DOWN,
                              [this](events::Event&) { ++pressesBeneath; });
    player->stage().addChild(beneath);
  }
  void TearDown() override {
    NativeDialog::reset();
    // Lets go of the stage before the player that owns it is destroyed with the fixture.
    NativeDialog::setDesktop(nullptr, {});
    RuntimeFacts::clearOverrides();
  }
  // Takes screen pixels, while the input router expects stage coordinates. On the 1280 x 720
  // screen the stage is stretched 1.6 x 1.2, so screen point (20, 20) becomes about (12.5, 16.7).
  void tapOnScreen(double x, double y) {
    const geom::Point at = player->stage().windowToStage({x, y});
    player->input().pointerDown(at);
    player->input().pointerUp(at);
  }
  static std::uint32_t rgb(const render::Image& picture, int x, int y) {
    // The mask drops the top byte and keeps only the colour.
    return picture.row(y)[x] & 0xFFFFFF;
  }

  // Declared before the player, which is built on it, so it is also destroyed after the player.
  Clock clock{Clock::Kind::MANUAL};
  std::unique_ptr<Player> player;
  std::shared_ptr<display::Sprite> beneath = std::make_shared<display::Sprite>();
  int pressesBeneath = 0;
};

TEST_F(DrawnDialogTest, WithoutMessageBoxesTheDialogIsDrawnCentredAndAnsweredByItsButtons) {
  auto dialog = NativeDialog::show("退出游戏", "确认要退出游戏么？", {"确定", "取消"});
  std::vector<int> answers;
  dialog->addEventListener(DialogEvent::SELECT, [&answers](events::Event& event) {
    answers.push_back(static_cast<DialogEvent&>(event).index);
  });
  // The panel is looked for only after one frame has run.
  player->loop().advanceFrames(1);
  ASSERT_TRUE(dialog->isOpen());
  ASSERT_NE(dialog->panel(), nullptr);
  ASSERT_EQ(dialog->panel()->parent(), &player->stage());

  // Its card is centred on the screen and undistorted: as wide as it is meant to be in the
  // screen's units (a 1280x720 phone has two pixels to the unit), although the stage under it is
  // stretched 1.6 x 1.2.
  const auto card = std::dynamic_pointer_cast<display::DisplayObjectContainer>(
      dialog->panel()->getChildByName("dialogCard"));
  ASSERT_NE(card, nullptr);
  const geom::Rectangle stageBounds = card->getBounds(&player->stage());
  // Bounds are taken in stage coordinates and then converted to pixels, because centring and size
  // are judged on the screen and not on the stretched stage.
  const geom::Rectangle onScreen = player->stage().stageToWindow().transformRect(stageBounds);
  EXPECT_NEAR(onScreen.x + onScreen.width / 2, 640, 2);
  EXPECT_NEAR(onScreen.y + onScreen.height / 2, 360, 2);
  EXPECT_NEAR(onScreen.width, 2 * (DialogPanel::CARD_WIDTH + 4), 3);  // and its outline

  const render::Image picture = player->picture();
  // Full green is 0xFF, or 255; 0x8C is 140, about 55 percent of it, so the dimming layer takes
  // away roughly 45 percent.
  EXPECT_EQ(rgb(picture, 20, 20), 0x008C00u);  // the game, dimmed
  const auto second = card->getChildByName("dialogButton1");
  ASSERT_NE(second, nullptr);
  const geom::Rectangle button =
      player->stage().stageToWindow().transformRect(second->getBounds(&player->stage()));
  const int bx = static_cast<int>(button.x + button.width / 2);
  // Eight pixels below the top edge, where the sample has to show the button's plain fill and not
  // its label.
  const int by = static_cast<int>(button.y + 8);
  EXPECT_EQ(rgb(picture, bx, by), 0x9B7BD6u);

  // A press beside the card reaches nothing beneath; the second button answers 1.
  tapOnScreen(20, 20);
  EXPECT_EQ(pressesBeneath, 0);
  EXPECT_TRUE(answers.empty());
  tapOnScreen(bx, by);
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_FALSE(dialog->isOpen());
  EXPECT_EQ(dialog->panel(), nullptr);
  EXPECT_EQ(player->stage().getChildByName("dialogPanel"), nullptr);
  // The same tap that was swallowed above now gets through, which shows that the open dialog was
  // what held it back.
  tapOnScreen(20, 20);
  EXPECT_EQ(pressesBeneath, 1);
}

// A phone turned while the drawn dialog asks: it dims the new screen whole, its card is centred
// there at the same size, and its buttons still answer.
TEST_F(DrawnDialogTest, TheDrawnDialogFollowsTheScreenWhenItChangesSize) {
  auto dialog = NativeDialog::show("Title", "Message", {"OK", "Cancel"});
  std::vector<int> answers;
  dialog->addEventListener(DialogEvent::SELECT, [&answers](events::Event& event) {
    answers.push_back(static_cast<DialogEvent&>(event).index);
  });
  player->loop().advanceFrames(1);
  ASSERT_NE(dialog->panel(), nullptr);
  // No frame is advanced between this and the checks, so the panel must fit the new size without
  // waiting for one.
  player->stage().setWindowSize(720, 1280);
  // Fetched after the resize, since the stretch has changed: 720 / 800 is 0.9 across and 1280 /
  // 600 is about 2.13 down.
  const auto toScreen = player->stage().stageToWindow();
  const auto panel = dialog->panel();
  const geom::Rectangle dimmed = toScreen.transformRect(panel->getBounds(&player->stage()));
  EXPECT_NEAR(dimmed.x, 0, 1e-6);
  EXPECT_NEAR(dimmed.y, 0, 1e-6);
  EXPECT_NEAR(dimmed.width, 720, 1e-6);
  EXPECT_NEAR(dimmed.height, 1280, 1e-6);
  const auto card = std::dynamic_pointer_cast<display::DisplayObjectContainer>(
      panel->getChildByName("dialogCard"));
  ASSERT_NE(card, nullptr);
  const geom::Rectangle onScreen = toScreen.transformRect(card->getBounds(&player->stage()));
  // Half of the new 720 x 1280 screen in each direction.
  EXPECT_NEAR(onScreen.x + onScreen.width / 2, 360, 2);
  EXPECT_NEAR(onScreen.y + onScreen.height / 2, 640, 2);
  // Undistorted at two pixels to the unit: 360 units across, less a margin on either side, and
  // its outline.
  EXPECT_NEAR(onScreen.width, 2 * (360 - 2 * 24 + 4), 3);
  const geom::Rectangle first =
      toScreen.transformRect(card->getChildByName("dialogButton0")->getBounds(&player->stage()));
  // The button is tapped at its new place, so this also checks that input follows the new layout.
  tapOnScreen(first.x + first.width / 2, first.y + first.height / 2);
  EXPECT_EQ(answers, std::vector<int>{0});
  EXPECT_EQ(pressesBeneath, 0);
}

TEST_F(DrawnDialogTest, AnAnswerFromElsewhereTakesTheDrawnDialogAway) {
  auto dialog = NativeDialog::show("Title", "Message");
  player->loop().advanceFrames(1);
  ASSERT_NE(dialog->panel(), nullptr);
  // An answer given in code closes a drawn dialog just as a tap does, and its panel must leave the
  // stage too.
  NativeDialog::answer(0);
  EXPECT_FALSE(dialog->isOpen());
  EXPECT_EQ(player->stage().getChildByName("dialogPanel"), nullptr);
}

}  // namespace
}  // namespace runtime::system
