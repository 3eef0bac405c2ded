/*
 * Checks how Locale loads tab-separated tables and how i18n looks texts up, with the Chinese
 * source text as both key and fallback. The tests load a table from a string, a file or the
 * install directory, choose a column by language code, and compare what i18n returns. The last two
 * tests use the table that ships with the program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "resources/Console.h"
#include "resources/Locale.h"
#include "resources/i18n.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "runtime/system/RuntimeFacts.h"

namespace resources {
namespace {

class LocaleTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    Console::setSink([](std::string_view) {});
  }
  void TearDown() override {
    runtime::system::RuntimeFacts::clearOverrides();
    runtime::system::Files::setInstallDirectory({});
    Console::setSink({});
  }
};

// The header row names the columns and the first column is the key. The gaps are deliberate: 取消
// has no English and 提示 no French, to test empty cells, and the star marks a column that is not
// loaded.
const char* TABLE =
    "zh-cn\ten\tfr\t*comment\r\n"
    "确定\tOK\tD'accord\tbutton\r\n"
    "取消\t\tAnnuler\t\r\n"
    "提示\tNotice\t\t\r\n";

// Debug mode puts stars around a text that found no translation.
TEST_F(LocaleTest, WithoutATableTextsStayChinese) {
  EXPECT_EQ(i18n("确定"), "确定");
  Locale::setDebug(true);
  EXPECT_EQ(i18n("确定"), "**确定**");
  EXPECT_FALSE(Locale::langCode().has_value());
}

TEST_F(LocaleTest, SelectsChineseOrEnglishByLanguage) {
  struct Case {
    const char* language;
    const char* ok;
    const char* cancel;
  };
  // Chinese is chosen for zh-CN in either letter case; the others get English, even fr, which has
  // a column of its own. The empty English cell of 取消 falls back to the source text.
  const Case cases[] = {
      {"en", "OK", "取消"},      {"en-GB", "OK", "取消"}, {"zh-CN", "确定", "取消"},
      {"zh-cn", "确定", "取消"}, {"zh-TW", "OK", "取消"}, {"fr", "OK", "取消"},
  };
  for (const Case& c : cases) {
    Locale::initialize(TABLE, c.language);
    EXPECT_EQ(i18n("确定"), c.ok) << c.language;
    EXPECT_EQ(i18n("取消"), c.cancel) << c.language;
    EXPECT_EQ(i18n("退出游戏"), "退出游戏") << c.language;
  }
  Locale::setDebug(true);
  EXPECT_EQ(i18n("退出游戏"), "**退出游戏**");
  // The last case left English selected, so this text has a translation and stays unmarked even in
  // debug mode.
  EXPECT_EQ(i18n("确定"), "OK");
}

// initialize gives a traditional Chinese run English; its column is selected by name, where an
// empty cell gives the source text.
TEST_F(LocaleTest, TraditionalChineseIsSelectedByItsColumn) {
  const char* traditional = "zh-cn\ten\tzh-tw\r\n确定\tOK\t確定\r\n提示\tNotice\t\r\n";
  Locale::initialize(traditional, "zh-TW");
  EXPECT_EQ(Locale::langCode(), "en");
  EXPECT_EQ(i18n("确定"), "OK");
  Locale::setLangCode("zh-tw");
  EXPECT_EQ(i18n("确定"), "確定");
  EXPECT_EQ(i18n("提示"), "提示");
}

TEST_F(LocaleTest, WithoutACodeTheRuntimesLanguageSelects) {
  runtime::system::RuntimeFacts::setLanguage("zh-CN");
  Locale::initialize(TABLE);
  // The code is reported in the lower-case form of the column header, not as the runtime gave it.
  EXPECT_EQ(Locale::langCode(), "zh-cn");
  runtime::system::RuntimeFacts::setLanguage("en");
  Locale::initialize(TABLE);
  EXPECT_EQ(i18n("确定"), "OK");
}

TEST_F(LocaleTest, SetLangCodeSelectsAnyColumn) {
  Locale::initialize(TABLE, "en");
  Locale::setLangCode("fr");
  EXPECT_EQ(i18n("确定"), "D'accord");
  EXPECT_EQ(i18n("提示"), "提示");
  Locale::setLangCode("comment");  // a starred column is never stored
  EXPECT_EQ(i18n("确定"), "确定");
}

TEST_F(LocaleTest, LaterTablesAddAndReplaceRows) {
  Locale::initialize(TABLE, "en");
  Locale::initialize("zh-cn\ten\r\n确定\tYes\r\n1\t2\r\n", "en");
  EXPECT_EQ(i18n("确定"), "Yes");
  // Rows of the first table that the second does not mention stay loaded.
  EXPECT_EQ(i18n("提示"), "Notice");
  EXPECT_EQ(i18n("1"), "2");  // number cells answer as text
}

// A missing table is the ordinary case and says nothing; one that is there but unusable is said.
TEST_F(LocaleTest, ATableThatCannotBeUsedIsSaidAndChangesNothing) {
  std::vector<std::string> said;
  runtime::system::Diagnostics::setRecorder(
      [&said](const std::string& line) { said.push_back(line); });
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "locales";
  std::filesystem::create_directories(folder / "a-folder");
  const std::filesystem::path huge = folder / "huge.txt";
  std::ofstream(huge).close();
  // One byte over the limit, so this file is refused for its size.
  std::filesystem::resize_file(huge, Locale::MAX_TABLE_BYTES + 1);
  EXPECT_FALSE(Locale::initializeFromFile(folder / "missing.txt", "en"));
  EXPECT_TRUE(said.empty());
  for (const auto& file : {folder / "a-folder", huge}) {
    EXPECT_FALSE(Locale::initializeFromFile(file, "en"));
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said.back().find(file.string()), std::string::npos) << said.back();
  }
  // One message for each unusable file, naming its path; the missing one added none.
  EXPECT_EQ(said.size(), 2u);
  EXPECT_EQ(i18n("确定"), "确定");
  runtime::system::Diagnostics::setRecorder({});
  runtime::system::Diagnostics::reset();
}

TEST_F(LocaleTest, TheShippedTableTranslatesTheKitsTexts) {
  const std::filesystem::path sources = PLUMERINA_RESOURCES_DIR;
  EXPECT_FALSE(Locale::initializeFromFile(sources / "no-such-table", "en"));
  EXPECT_EQ(i18n("确定"), "确定");
  ASSERT_TRUE(Locale::initializeFromFile(sources / Locale::TABLE_FILE, "en-US"));
  const char* texts[] = {"退出游戏", "确认要退出游戏么？",      "确定", "取消",
                         "提示",     "已经将照片保存到您的相册"};
  for (const char* text : texts) {
    std::string english = i18n(text);
    EXPECT_NE(english, text);
    // Chinese characters in UTF-8 consist of bytes from 0x80 up, so pure ASCII proves that no
    // source text is left. The cast matters where char is signed: those bytes would be negative
    // and pass the comparison.
    EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x80;
    })) << english;
  }
  EXPECT_EQ(i18n("取消"), "Cancel");
  ASSERT_TRUE(Locale::initializeFromFile(sources / Locale::TABLE_FILE, "zh-TW"));
  // Loading with zh-TW selects English, so the traditional column has to be chosen by name.
  Locale::setLangCode("zh-tw");
  EXPECT_EQ(i18n("广告"), "廣告");
  EXPECT_EQ(i18n("退出游戏"), "退出遊戲");
  Locale::initialize("", "zh-CN");
  EXPECT_EQ(i18n("取消"), "取消");
}

TEST_F(LocaleTest, TheTableShipsBesideTheExecutable) {
  const std::filesystem::path app = PLUMERINA_APP_DIR;
  runtime::system::Files::setInstallDirectory(app);
  runtime::system::RuntimeFacts::setLanguage("fr");
  ASSERT_TRUE(Locale::initializeFromInstallDirectory());
  EXPECT_EQ(i18n("退出游戏"), "Exit game");

  // The loaded rows belong to the services. Without fresh ones the table from the first half would
  // still translate the text and hide the failed load.
  serviceContext.reset();
  serviceContext = runtime::services::ServicesContext::fresh();
  runtime::system::Files::setInstallDirectory(app / "no-such-dir");
  EXPECT_FALSE(Locale::initializeFromInstallDirectory());
  EXPECT_EQ(i18n("退出游戏"), "退出游戏");
}

}  // namespace
}  // namespace resources
