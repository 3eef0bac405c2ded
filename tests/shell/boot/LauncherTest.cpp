/*
 * Starts the launcher with a small intro package and checks the entry it returns, the stage size,
 * the analytics endpoint and the translations. The language and locale.txt are set before
 * Launcher::start, and the translations are read after it.
 */
#include "BootFixture.h"
#include "resources/Locale.h"
#include "resources/i18n.h"
#include "shell/boot/Launcher.h"

namespace shell::boot {
namespace {

class LauncherTest : public BootFixture {
 protected:
  void TearDown() override {
    // The endpoint lives in the shared host settings, so it is emptied for the tests that follow.
    settings::GameInfo::host().analyticsEndpoint.clear();
    BootFixture::TearDown();
  }
};

TEST_F(LauncherTest, StartsTheEntryWithTheTranslationTableAndTheAnalyticsEndpoint) {
  // The table has no column for "fr", and the text then comes out in English.
  runtime::system::RuntimeFacts::setLanguage("fr");
  file("locale.txt", "zh-cn\ten\r\n确定\tOK\r\n");
  settings::GameInfo::host().analyticsEndpoint = "http://127.0.0.1:1/collect";
  const std::shared_ptr<const Bytes> intro = introPackage(3);
  std::shared_ptr<qxsdk_GTMain> started = Launcher::start(stage(), *intro);
  EXPECT_EQ(started->parent(), &stage());
  EXPECT_EQ(*started->video(), *intro);
  EXPECT_EQ(resources::i18n("确定"), "OK");
  EXPECT_EQ(runtime::extensions::AnalyticsExtension::endpoint(), "http://127.0.0.1:1/collect");
  EXPECT_EQ(Launcher::stageWidth(), 800);
  EXPECT_EQ(Launcher::stageHeight(), 600);
  player.loop().advanceFrames(2);
  EXPECT_TRUE(QXGameEntry::videoObj);
}

// The shipped table's traditional column serves a zh-TW device; other languages keep the
// table's own choice.
TEST_F(LauncherTest, AZhTwDeviceReadsTheTraditionalColumn) {
  file("locale.txt", "zh-cn\ten\tzh-tw\r\n确定\tOK\t確定\r\n");
  const std::shared_ptr<const Bytes> intro = introPackage(3);
  for (const auto& [language, expected] :
       {std::pair{"zh-TW", "確定"}, {"zh-CN", "确定"}, {"en-US", "OK"}}) {
    // Only the language changes between rounds, so each start has to choose its column anew.
    runtime::system::RuntimeFacts::setLanguage(language);
    Launcher::start(stage(), *intro);
    EXPECT_EQ(resources::i18n("确定"), expected) << language;
  }
}

}  // namespace
}  // namespace shell::boot
