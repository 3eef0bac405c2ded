/*
 * Checks the game's settings in their two copies, host and content: defaults, the key=value text
 * they are written to and read from, changes by key, and values worked out from other settings,
 * such as the banner's placement and the managed id. Fields without a value are kept apart from
 * empty ones throughout. Some results depend on state outside the object: the managed id follows
 * the system language, and debug mode on GameInfo::host() changes how texts are translated.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "resources/Locale.h"
#include "resources/i18n.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/SystemUtil.h"

namespace shell::settings {
namespace {

using runtime::system::RuntimeFacts;

class GameInfoTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  // Language settings are process-wide, so one test's language would otherwise choose the next
  // test's managed id.
  void TearDown() override {
    SystemUtil::reset();
    RuntimeFacts::clearOverrides();
  }
};

TEST_F(GameInfoTest, DerivesTheBannerPlacement) {
  struct Case {
    const char* adPosition;
    const char* v;
    std::optional<std::string> h;
    bool available;
  };
  // The text is split at each dash: the first part is the vertical place, the second the
  // horizontal, and a third is dropped. Without a dash there is no horizontal value at all, while
  // "TOP-" gives an empty one. Only NONE in capitals makes the banner unavailable.
  const Case cases[] = {
      {"TOP-CENTER", "TOP", "CENTER", true}, {"BOTTOM-LEFT", "BOTTOM", "LEFT", true},
      {"TOP", "TOP", std::nullopt, true},    {"NONE-NONE", "NONE", "NONE", false},
      {"none-none", "none", "none", true},   {"A-B-C", "A", "B", true},
      {"-RIGHT", "", "RIGHT", true},         {"TOP-", "TOP", "", true},
  };
  for (const Case& c : cases) {
    GameInfo info;
    info.adPosition = c.adPosition;
    EXPECT_EQ(info.bannerV(), c.v) << c.adPosition;
    EXPECT_EQ(info.bannerH(), c.h) << c.adPosition;
    EXPECT_EQ(info.bannerAvaliable(), c.available) << c.adPosition;
  }
}

TEST_F(GameInfoTest, FileNameIsTheLastPartOfTheAppId) {
  GameInfo info;
  // The default application id ends in this name; the part after the last dot is taken.
  EXPECT_EQ(info.file_name(), "plumerina");
  info.app_id = "single";
  EXPECT_EQ(info.file_name(), "single");
  // A final dot leaves an empty name, which differs from the missing name of a missing id.
  info.app_id = "trailing.";
  EXPECT_EQ(info.file_name(), "");
  info.app_id.reset();
  EXPECT_EQ(info.file_name(), std::nullopt);
}

TEST_F(GameInfoTest, SetsTheNamesFromKeyedLines) {
  struct Case {
    const char* text;
    const char* en;
    const char* zhCN;
    const char* zhTW;
  };
  // Lines are divided by \r, and the key before the colon is matched in any case. The value is
  // trimmed and stops at a second colon, so "en:a:b" gives "a". "cn" fills both Chinese names, a
  // key without a colon sets an empty name, the later of two equal keys wins, and unknown keys
  // change nothing.
  const Case cases[] = {
      {"EN-us: Swan Lake ", "Swan Lake", "-", "-"},
      {"cn:天鹅", "-", "天鹅", "天鹅"},
      {"zh-CN:简\rzh-TW:繁", "-", "简", "繁"},
      {"fr:Lac", "-", "-", "-"},
      {"en:a:b", "a", "-", "-"},
      {"en", "", "-", "-"},
      {"en:first\ren:second", "second", "-", "-"},
      {"\r\r", "-", "-", "-"},
  };
  for (const Case& c : cases) {
    GameInfo info;
    // The dash marks a name the text did not touch, so it can be told from one set to empty.
    info.name_en = info.name_zh_CN = info.name_zh_TW = "-";
    info.setGameName(c.text);
    EXPECT_EQ(info.name_en, c.en) << c.text;
    EXPECT_EQ(info.name_zh_CN, c.zhCN) << c.text;
    EXPECT_EQ(info.name_zh_TW, c.zhTW) << c.text;
  }
  GameInfo info;
  info.setGameName("en:Swan\rzh-cn:天鹅\rzh-tw:天鵝");
  // Keys are written in one fixed spelling, whatever case they were read in.
  EXPECT_EQ(info.getGameName(), "en:Swan\rzh-CN:天鹅\rzh-TW:天鵝");
}

TEST_F(GameInfoTest, SerializesInItsOrderWithoutAFinalLf) {
  GameInfo info;
  info.app_id = "com.example.swan";
  info.setGameName("en:Swan\rcn:天鹅");
  // file_name is not a field of its own but the last part of app_id, here "swan". Both Chinese
  // names are equal because the text gave only "cn".
  EXPECT_EQ(info.serialize(),
            "app_id=com.example.swan\nname@zh-TW=天鹅\nname@zh-CN=天鹅\nname@en=Swan\n"
            "file_name=swan\naspectRatio=portrait\nad_id=" +
                info.AD_ID +
                "\nad_provider=default\npublish_channel=default\nmanaged_id_tavo=216\n"
                "managed_id_quilo=217\nversion=1.0.2\njoypad_enabled=0\n"
                "joypad_map=W,S,A,D,K,J,U,I,ENTER,SPACE\nwidth=800\nheight=600\n"
                "adPosition=TOP-CENTER\nscaleMode=exactFit\nchild_directed=1\n"
                "max_ad_content_rating=G\nparental_gate=0\nvoice=1");
  std::string content = GameInfo(GameInfo::Copy::CONTENT).serialize();
  // In the content's text child_directed follows adPosition directly, where the host's has
  // scaleMode between them.
  EXPECT_TRUE(
      content.ends_with("adPosition=TOP-CENTER\nchild_directed=1\nmax_ad_content_rating=G\n"
                        "parental_gate=0\nvoice=1"))
      << content;
  EXPECT_EQ(content.find("scaleMode"), std::string::npos);
}

TEST_F(GameInfoTest, UnserializeTakesSomeKeysAndKeepsOthers) {
  GameInfo info;
  // Blanks around the equals sign do not become part of the key or the value.
  info.unserialize(
      "app_id = com.example.swan\nad_provider=baidu\nscaleMode=noBorder\n# x=y\n"
      "child_directed=0\nmax_ad_content_rating=PG\nparental_gate=1\nvoice=0\n");
  EXPECT_EQ(info.childDirected, "0");
  EXPECT_EQ(info.maxAdContentRating, "PG");
  EXPECT_EQ(info.parentalGate, "1");
  EXPECT_EQ(info.voice, "0");
  EXPECT_EQ(info.app_id, "com.example.swan");
  EXPECT_EQ(info.AD_provider, "baidu");
  EXPECT_EQ(info.scaleMode, "noBorder");
  // Taken as they are: missing keys leave no value.
  EXPECT_EQ(info.version, std::nullopt);
  EXPECT_EQ(info.name_en, std::nullopt);
  EXPECT_EQ(info.managedID_quilo, std::nullopt);
  // managedID() passes on one of the two ids, and with neither in the text it has no value either.
  EXPECT_EQ(info.managedID(), std::nullopt);
  // Kept when missing.
  EXPECT_EQ(info.pubChannel, "default");
  EXPECT_EQ(info.swfWidth, "800");
  EXPECT_EQ(info.joyPadSettings, "W,S,A,D,K,J,U,I,ENTER,SPACE");
  GameInfo defaults;
  // Empty text is the extreme case of missing keys: these three keep their defaults instead of
  // losing their value.
  defaults.unserialize("");
  EXPECT_EQ(defaults.childDirected, "1");
  EXPECT_EQ(defaults.maxAdContentRating, "G");
  EXPECT_EQ(defaults.parentalGate, "0");

  GameInfo content(GameInfo::Copy::CONTENT);
  // The content's copy has no scale mode, so the key is ignored and does not create one.
  content.unserialize("scaleMode=noBorder");
  EXPECT_EQ(content.scaleMode, std::nullopt);
}

TEST_F(GameInfoTest, OneSettingByItsKey) {
  GameInfo info;
  EXPECT_TRUE(info.set("joypad_enabled", "1"));
  EXPECT_TRUE(info.set("joypad_map", "ARROW"));
  EXPECT_TRUE(info.set("app_id", "com.example.one"));
  EXPECT_TRUE(info.set("scaleMode", "showAll"));
  EXPECT_EQ(info.joyPadEnabled, "1");
  EXPECT_EQ(info.joyPadSettings, "ARROW");
  EXPECT_EQ(info.app_id, "com.example.one");
  EXPECT_EQ(info.scaleMode, "showAll");
  // The others keep their values; keys are the properties form's, exactly.
  EXPECT_EQ(info.managedID_quilo, "217");
  // The first is the field's name in the code, not its key, and the second differs only in case.
  // file_name appears in the written text but is derived from app_id, so it cannot be set.
  for (const char* unknown : {"joyPadEnabled", "JOYPAD_ENABLED", "", "file_name"}) {
    EXPECT_FALSE(info.set(unknown, "1")) << unknown;
  }
  EXPECT_FALSE(GameInfo(GameInfo::Copy::CONTENT).set("scaleMode", "showAll"));
}

TEST_F(GameInfoTest, ValuesOutsideASettingsKnownSetAreNamed) {
  const GameInfo info;
  // No value means no problem. Matching is exact, so "pg" is refused where "PG" passes, and an
  // empty switch is refused too. A size must be above 0 and fit the number type: 99999999999 has
  // only digits but is too large.
  const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
      {"joypad_enabled", "1", std::nullopt},
      {"joypad_enabled", "banana", "takes 0 or 1"},
      {"joypad_enabled", "", "takes 0 or 1"},
      {"child_directed", "yes", "takes 0 or 1"},
      {"parental_gate", "0", std::nullopt},
      {"max_ad_content_rating", "PG", std::nullopt},
      {"max_ad_content_rating", "pg", "takes G, PG, T or MA"},
      {"scaleMode", "showAll", std::nullopt},
      {"scaleMode", "stretch", "takes exactFit, noBorder, showAll or noScale"},
      {"width", "1024", std::nullopt},
      {"height", "0", "takes a whole number of pixels above 0"},
      {"width", "-5", "takes a whole number of pixels above 0"},
      {"width", "99999999999", "takes a whole number of pixels above 0"},
      // Free texts and keys the settings do not have are for set() to judge.
      {"joypad_map", "anything", std::nullopt},
      {"no_such_key", "banana", std::nullopt},
  };
  for (const auto& [key, value, problem] : cases) {
    EXPECT_EQ(info.valueProblem(key, value), problem) << key << "=" << value;
  }
}

TEST_F(GameInfoTest, BothCopiesReadBackWhatTheyWrite) {
  for (GameInfo::Copy copy : {GameInfo::Copy::HOST, GameInfo::Copy::CONTENT}) {
    GameInfo written(copy);
    // One field without a value and one that is not the default: the first must still be missing
    // after reading, and the second can only come from the text.
    written.version.reset();
    written.pubChannel = "store";
    GameInfo read(copy);
    read.unserialize(written.serialize());
    EXPECT_EQ(read.serialize(), written.serialize());
    EXPECT_EQ(read.version, std::nullopt);
  }
}

TEST_F(GameInfoTest, TheCopiesDifferAsListed) {
  GameInfo host(GameInfo::Copy::HOST);
  GameInfo content(GameInfo::Copy::CONTENT);
  EXPECT_EQ(content.app_id, "xxx.xxx.xxx");
  EXPECT_EQ(content.getGameName(), "en:jiong\rzh-CN:囧\rzh-TW:囧");
  // The host has the same name in both languages, unlike the content, whose English name is a word
  // of its own.
  EXPECT_EQ(host.name_en, host.name_zh_CN);
  EXPECT_NE(host.managedID_tavo, content.managedID_tavo);
  EXPECT_EQ(host.managedID_quilo, content.managedID_quilo);
  EXPECT_EQ(host.version, "1.0.2");
  EXPECT_EQ(content.version, "1.0.1");
  EXPECT_EQ(content.swfWidth + "x" + content.swfHeight, "480x800");
  EXPECT_EQ(host.joyPadEnabled, "0");
  EXPECT_EQ(content.joyPadEnabled, "1");
  EXPECT_EQ(content.joyPadSettings, "");
  EXPECT_EQ(host.scaleMode, "exactFit");
  EXPECT_EQ(content.scaleMode, std::nullopt);
  // Only the form is checked: 32 lower-case hexadecimal digits.
  EXPECT_EQ(host.AD_ID.size(), 32u);
  EXPECT_EQ(host.AD_ID.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(GameInfoTest, TheCopiesTestForChinaDifferently) {
  struct Case {
    const char* runtimeLanguage;
    bool hostInChina;
    bool contentInChina;
  };
  // The host ignores case when it looks for zh-CN, while the content wants exactly that spelling.
  // zh-TW counts as China for neither, so both then give the quilo id.
  const Case cases[] = {
      {"zh-CN", true, true},   {"zh-cn", true, false}, {"ZH-CN", true, false},
      {"zh-TW", false, false}, {"en", false, false},
  };
  for (const Case& c : cases) {
    // Clears what SystemUtil holds, so that each round follows the runtime language set next.
    SystemUtil::reset();
    RuntimeFacts::setLanguage(c.runtimeLanguage);
    GameInfo host(GameInfo::Copy::HOST);
    GameInfo content(GameInfo::Copy::CONTENT);
    EXPECT_EQ(host.managedID(), c.hostInChina ? host.managedID_tavo : host.managedID_quilo)
        << c.runtimeLanguage;
    EXPECT_EQ(content.managedID(),
              c.contentInChina ? content.managedID_tavo : content.managedID_quilo)
        << c.runtimeLanguage;
  }
  SystemUtil::reset();
  RuntimeFacts::setLanguage("zh-TW");
  GameInfo host;
  EXPECT_EQ(host.managedID(), "217");
  // Takes precedence over the runtime's zh-TW. The same object now answers 216 instead of 217, so
  // the id is chosen at each call and not stored.
  SystemUtil::setLanguage("ZH-CN");
  EXPECT_EQ(host.managedID(), "216");
}

TEST_F(GameInfoTest, ThePublisherAddressIsAValidatedSetting) {
  struct Case {
    const char* address;
    bool accepted;
    const char* stored;
  };
  // Accepted are http and https with a host and perhaps a port, and a final slash is dropped
  // before storing. A path, a user name, a blank, an empty host, another scheme or none at all is
  // refused.
  const Case cases[] = {
      {"http://127.0.0.1:41234", true, "http://127.0.0.1:41234"},
      {"https://ads.example.com/", true, "https://ads.example.com"},
      {"http://[::1]:8080", true, "http://[::1]:8080"},
      {"ftp://example.com", false, ""},
      {"http://", false, ""},
      {"http://example.com/ad", false, ""},
      {"http://user:pw@example.com", false, ""},
      {"http://exa mple.com", false, ""},
      {"example.com", false, ""},
  };
  for (const Case& c : cases) {
    GameInfo info;
    EXPECT_EQ(info.setPublisherBase(c.address), c.accepted) << c.address;
    // A refused address leaves the default in place, so the setting is not emptied.
    EXPECT_EQ(info.publisherBase, c.accepted ? c.stored : GameInfo::DEFAULT_PUBLISHER) << c.address;
  }
}

TEST_F(GameInfoTest, TheHostTakesThePublisherFromTheEnvironment) {
  // In this style the child runs the test program anew, so the variable is set before that process
  // first asks for GameInfo::host(). The variable also stays out of the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("PLUMERINA_PUBLISHER", "http://127.0.0.1:5555/", 1);
        std::exit(GameInfo::host().publisherBase == "http://127.0.0.1:5555" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        setenv("PLUMERINA_PUBLISHER", "file:///etc/passwd", 1);
        std::exit(GameInfo::host().publisherBase == GameInfo::DEFAULT_PUBLISHER ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(GameInfoTest, TheHostsDebugModeMarksUntranslatedTexts) {
  // No table is loaded, so the text is untranslated; the host's flag reaches the translation,
  // which puts asterisks around it.
  GameInfo::host().setDebug(true);
  EXPECT_TRUE(GameInfo::host().isDebug());
  EXPECT_EQ(resources::i18n("确定"), "**确定**");
  GameInfo::host().setDebug(false);
  EXPECT_EQ(resources::i18n("确定"), "确定");

  GameInfo content(GameInfo::Copy::CONTENT);
  // The host's mode is off again by now. The content's own flag is set but does not reach the
  // translation, so the text stays unmarked.
  content.setDebug(true);
  EXPECT_TRUE(content.isDebug());
  EXPECT_EQ(resources::i18n("确定"), "确定");
}

}  // namespace
}  // namespace shell::settings
