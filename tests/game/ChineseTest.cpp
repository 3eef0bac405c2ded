#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameRoot.h"
#include "kit/promotion/AdMark.h"
#include "runtime/display/TextField.h"
#include "shell/settings/SystemUtil.h"
#include "tests/game/GameRun.h"

namespace tests::game {
namespace {

using ::game::GameRoot;
using runtime::display::DisplayObject;
using runtime::display::DisplayObjectContainer;
using runtime::display::TextField;
using shell::settings::SystemUtil;

struct Language {
  const char* code;
  const char* font;
  // The level select's prompt in that script.
  const char* prompt;
};

// The game played on a device set to a Chinese language: every screen, every text field.
class Chinese : public GameRun, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    before_ = SystemUtil::language();
    SystemUtil::setLanguage(GetParam().code);
    GameRun::SetUp();
  }
  void TearDown() override {
    GameRun::TearDown();
    SystemUtil::setLanguage(before_);
  }
  // The game's text fields under `object`; the kit's "Ad" marks speak the kit's languages.
  static void fields(DisplayObject& object, std::vector<TextField*>& found) {
    if (dynamic_cast<kit::promotion::AdMark*>(&object)) return;
    if (auto* field = dynamic_cast<TextField*>(&object)) found.push_back(field);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
      for (const auto& child : container->children()) fields(*child, found);
    }
  }
  // Every text field of the screen shown, hidden ones too, is in the language and fits.
  void expectTranslated(const std::string& screen) {
    std::vector<TextField*> found;
    fields(*root, found);
    for (TextField* field : found) {
      SCOPED_TRACE(screen + ": \"" + field->text() + "\"");
      const bool digitsOnly = field->text().find_first_not_of("0123456789") == std::string::npos;
      if (digitsOnly) continue;
      ++translated_;
      EXPECT_EQ(field->text().find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                std::string::npos);
      EXPECT_EQ(field->font(), GetParam().font);
      EXPECT_LE(field->textWidth(), field->width());
      EXPECT_LE(field->textHeight(), field->height());
    }
  }

  int translated_ = 0;

 private:
  std::string before_;
};

TEST_P(Chinese, EveryScreenShowsTheGameInChinese) {
  const std::string code = GetParam().code;
  for (int frame = GameRoot::TITLE; frame <= GameRoot::FINALE; ++frame) {
    root->gotoAndStop(frame);
    ASSERT_TRUE(run("ms 1300\nshot " + code + "-" + std::to_string(frame)));
    expectTranslated("screen " + std::to_string(frame));
    if (frame == GameRoot::STORY) {
      root->named({"sbubble"})->gotoAndStop(2);
      ASSERT_TRUE(run("frames 1\nshot " + code + "-3-page2"));
      expectTranslated("story page 2");
    }
    if (frame == GameRoot::LEVEL_SELECT) {
      ASSERT_TRUE(run("tap //lbtn2\nframes 1\nshot " + code + "-4-locked"));
      std::vector<TextField*> found;
      fields(*root, found);
      bool prompted = false;
      for (TextField* field : found) prompted = prompted || field->text() == GetParam().prompt;
      EXPECT_TRUE(prompted);
    }
  }
  // The story, the level cards, the makeup's hint and links, the wardrobe, the finale.
  EXPECT_GE(translated_, 14);
  // No voice speaks Chinese, so none speaks at all, and no speaker is shown.
  for (const char* line : {"voStory1", "voStory2", "voLevels", "voLocked", "voFinale"}) {
    EXPECT_TRUE(plays(line).empty()) << line;
  }
  ASSERT_TRUE(run("expect //sbubble/spkbtn hidden"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, Chinese,
                         ::testing::Values(Language{"zh-CN", "Noto Sans CJK SC", "选一关吧！"},
                                           Language{"zh-TW", "Noto Sans CJK TC", "選一關吧！"}),
                         [](const auto& info) {
                           return std::string(info.param.code[3] == 'C' ? "Simplified"
                                                                        : "Traditional");
                         });

}  // namespace
}  // namespace tests::game
