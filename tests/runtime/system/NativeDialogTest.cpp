#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/system/Clock.h"
#include "runtime/system/DialogEvent.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/NativeDialog.h"

namespace runtime::system {
namespace {

class NativeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeDialog::setMode(NativeDialog::Mode::HEADLESS);
    loop.makeCurrent();
  }
  void TearDown() override {
    NativeDialog::reset();
    NativeDialog::setPolicy(std::nullopt);
    NativeDialog::setMode(NativeDialog::Mode::DESKTOP);
  }
  // Records the answers a dialog receives.
  static void listen(const std::shared_ptr<NativeDialog>& dialog, std::vector<int>& answers) {
    dialog->addEventListener(DialogEvent::SELECT, [&answers](events::Event& event) {
      answers.push_back(static_cast<DialogEvent&>(event).index);
    });
  }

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

  NativeDialog::answer(1);
  EXPECT_EQ(secondAnswers, std::vector<int>{1});
  EXPECT_FALSE(second->isOpen());
  NativeDialog::answer(0);
  EXPECT_EQ(firstAnswers, std::vector<int>{0});
  EXPECT_TRUE(NativeDialog::openDialogs().empty());
  EXPECT_THROW(NativeDialog::answer(0), std::runtime_error);
}

TEST_F(NativeDialogTest, AnswersOutsideTheButtonsAreRefused) {
  auto dialog = NativeDialog::show("提示", "已经将照片保存到您的相册");
  ASSERT_EQ(dialog->buttons(), std::vector<std::string>{"OK"});
  EXPECT_THROW(NativeDialog::answer(1), std::runtime_error);
  EXPECT_THROW(NativeDialog::answer(-1), std::runtime_error);
  EXPECT_TRUE(dialog->isOpen());
  EXPECT_THROW(NativeDialog::show("t", "m", {"a", "b", "c"}), std::invalid_argument);
}

TEST_F(NativeDialogTest, APolicyAnswersOnTheNextFrame) {
  NativeDialog::setPolicy(1);
  std::vector<int> answers;
  auto dialog = NativeDialog::show("退出游戏", "确认要退出游戏么？", {"确定", "取消"});
  listen(dialog, answers);
  EXPECT_TRUE(answers.empty());  // never within show()
  loop.advanceFrames(1);
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_FALSE(dialog->isOpen());

  // A policy button the dialog lacks closes it unanswered.
  std::vector<int> single;
  auto alert = NativeDialog::show("提示", "saved");
  listen(alert, single);
  loop.advanceFrames(1);
  EXPECT_EQ(single, std::vector<int>{DialogEvent::DISMISSED});
}

TEST_F(NativeDialogTest, ADialogOpenedByAnAnswerWaitsForItsOwnFrame) {
  NativeDialog::setPolicy(0);
  std::vector<int> answers;
  auto first = NativeDialog::show("a", "first", {"yes", "no"});
  std::shared_ptr<NativeDialog> second;
  first->addEventListener(DialogEvent::SELECT, [&](events::Event&) {
    second = NativeDialog::show("b", "second", {"yes", "no"});
    listen(second, answers);
  });
  loop.advanceFrames(1);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->isOpen());
  loop.advanceFrames(1);
  EXPECT_EQ(answers, std::vector<int>{0});
}

}  // namespace
}  // namespace runtime::system
