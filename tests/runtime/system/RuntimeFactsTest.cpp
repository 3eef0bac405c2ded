/*
 * Checks what the runtime says about its system: name, version, language, screen and density.
 * Tables of texts and sizes go through the pure conversions, while other tests set an override and
 * read it back through the getter. Without an override the name comes from the kernel and the
 * language from the locale variables. Overrides are shared by the whole process, so the fixture
 * drops them after each test.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>

#include "runtime/system/RuntimeFacts.h"

namespace runtime::system {
namespace {

class RuntimeFactsTest : public ::testing::Test {
 protected:
  void TearDown() override { RuntimeFacts::clearOverrides(); }
};

TEST_F(RuntimeFactsTest, OsNameIsTheKernelsNameAndRelease) {
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  EXPECT_EQ(RuntimeFacts::os(), std::string(name.sysname) + " " + name.release);
}

TEST_F(RuntimeFactsTest, PhoneSystemsByTheirOsName) {
  // Read before any override is set, so this is the answer for the real Linux host.
  EXPECT_FALSE(RuntimeFacts::isPhoneSystem());
  const std::pair<const char*, bool> cases[] = {
      {"Android 10", true},   {"android", true},      {"iPhone OS 16.0", true},
      {"iOS 17", true},       {"Linux 6.1.0", false}, {"Windows 10", false},
      {"Mac OS 14.1", false}, {"macOS 14", false},    {"", false},
  };
  for (const auto& [os, phone] : cases) {
    RuntimeFacts::setOs(os);
    EXPECT_EQ(RuntimeFacts::isPhoneSystem(), phone) << os;
  }
}

TEST_F(RuntimeFactsTest, VersionStartsWithThePlatformCode) {
  std::string version = RuntimeFacts::version();
  EXPECT_EQ(version.substr(0, 4), "LNX ");
  EXPECT_GT(version.size(), 4u);
}

// The platform code the program reads follows the system the run poses as.
TEST_F(RuntimeFactsTest, PlatformCodeFollowsTheOsName) {
  // Darwin is the kernel under macOS, hence MAC. A version that is not overridden is the code plus
  // fixed numbers: "iOS 17" gives "IOS 1,0,0,0".
  const std::pair<const char*, const char*> cases[] = {
      {"iOS 17", "IOS"},      {"iPhone OS 16.0", "IOS"},
      {"Android 10", "AND"},  {"Windows 10", "WIN"},
      {"Mac OS 14.1", "MAC"}, {"Darwin 23.1.0", "MAC"},
      {"Linux 6.1.0", "LNX"}, {"", "LNX"},
  };
  for (const auto& [os, code] : cases) {
    EXPECT_EQ(RuntimeFacts::platformCodeOf(os), code) << os;
    RuntimeFacts::setOs(os);
    EXPECT_EQ(RuntimeFacts::version(), std::string(code) + " 1,0,0,0") << os;
  }
}

TEST_F(RuntimeFactsTest, LanguageOfLocaleNames) {
  // The encoding after the dot, the part after @ and letter case do not count. Chinese keeps a
  // region, folded to one of two: zh_SG gives zh-CN, zh_HK gives zh-TW, a bare zh gives zh-CN. C
  // and POSIX name no language and give en.
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "en"}, {"en_GB", "en"},         {"zh_CN.UTF-8", "zh-CN"},
      {"zh_SG", "zh-CN"},    {"zh_TW.Big5", "zh-TW"}, {"zh_HK.UTF-8", "zh-TW"},
      {"zh", "zh-CN"},       {"fr_FR@euro", "fr"},    {"DE_de", "de"},
      {"C", "en"},           {"POSIX", "en"},         {"C.UTF-8", "en"},
  };
  for (auto [locale, expected] : cases) {
    EXPECT_EQ(RuntimeFacts::languageOfLocale(locale), expected) << locale;
  }
}

TEST_F(RuntimeFactsTest, ChineseScriptOfLanguageCodes) {
  using Script = RuntimeFacts::ChineseScript;
  // The language part must be exactly zh in either case, so zhx is not Chinese. Hant, TW, HK and
  // MO mean traditional; a bare zh is simplified.
  const std::pair<const char*, Script> cases[] = {
      {"zh-CN", Script::SIMPLIFIED},
      {"zh", Script::SIMPLIFIED},
      {"zh_SG", Script::SIMPLIFIED},
      {"zh-TW", Script::TRADITIONAL},
      {"ZH_hk", Script::TRADITIONAL},
      {"zh-Hant-TW", Script::TRADITIONAL},
      {"zh-MO", Script::TRADITIONAL},
      {"en", Script::NONE},
      {"zhx", Script::NONE},
      {"fr-FR", Script::NONE},
      {"", Script::NONE},
  };
  for (auto [language, expected] : cases) {
    EXPECT_EQ(RuntimeFacts::chineseScriptOf(language), expected) << language;
  }
}

TEST_F(RuntimeFactsTest, LanguageFollowsLcAllBeforeLang) {
  const char* saved[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  // Copied because setenv and unsetenv may invalidate the pointers getenv returned; later those
  // serve only for the null test.
  std::string copies[3];
  for (int i = 0; i < 3; ++i) {
    copies[i] = saved[i] != nullptr ? saved[i] : "";
  }
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(RuntimeFacts::language(), "zh-CN");
  unsetenv("LC_ALL");
  // Cleared too, since a value inherited from the shell could be taken before LANG.
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(RuntimeFacts::language(), "fr");
  unsetenv("LANG");
  EXPECT_EQ(RuntimeFacts::language(), "en");
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    // A variable that was not set before stays unset instead of coming back empty.
    if (saved[i] != nullptr) {
      setenv(names[i], copies[i].c_str(), 1);
    }
  }
}

TEST_F(RuntimeFactsTest, OverridesReachWhatTheProgramReads) {
  RuntimeFacts::setOs("Windows 10");
  RuntimeFacts::setLanguage("zh-CN");
  RuntimeFacts::setVersion("WIN 32,0,0,1");
  // Without an override the device's screen is the program's own size.
  EXPECT_EQ(RuntimeFacts::screenSize({480, 800}), (ScreenSize{480, 800}));
  RuntimeFacts::setScreenSize(RuntimeFacts::parseScreenSize("540x960"));
  EXPECT_EQ(RuntimeFacts::os(), "Windows 10");
  EXPECT_EQ(RuntimeFacts::language(), "zh-CN");
  EXPECT_EQ(RuntimeFacts::version(), "WIN 32,0,0,1");
  EXPECT_EQ(RuntimeFacts::screenSize({480, 800}), (ScreenSize{540, 960}));
  RuntimeFacts::clearOverrides();
  EXPECT_EQ(RuntimeFacts::screenSize(), RuntimeFacts::DEFAULT_SCREEN);
  EXPECT_EQ(RuntimeFacts::version().substr(0, 3), "LNX");
}

TEST_F(RuntimeFactsTest, ScreenSizeText) {
  EXPECT_EQ(RuntimeFacts::parseScreenSize("384X512"), (ScreenSize{384, 512}));
  // Both sides must be positive whole numbers with nothing after them: 0x960 fails on its zero
  // width, 540x960x2 on its tail.
  for (const char* bad : {"", "540", "x960", "540x", "0x960", "-1x5", "54ax960", "540x960x2"}) {
    EXPECT_FALSE(RuntimeFacts::parseScreenSize(bad).has_value()) << bad;
  }
}

// Phones and tablets of these screens have these densities, whichever way they are held.
TEST_F(RuntimeFactsTest, DensityFollowsTheScreenAsDevicesHaveIt) {
  // The pixel count alone does not decide: 1280x800 gives 1, while the smaller 1280x720 gives 2,
  // as does 720x1280.
  const struct {
    ScreenSize screen;
    double density;
  } cases[] = {
      {{800, 600}, 1},   {{1024, 768}, 1}, {{2048, 1536}, 2}, {{1280, 800}, 1},
      {{2560, 1600}, 2}, {{720, 1280}, 2}, {{1280, 720}, 2},  {{2340, 1080}, 3},
      {{800, 480}, 1.5}, {{480, 320}, 1},  {{1440, 3040}, 4}, {{320, 240}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RuntimeFacts::densityOfScreen(c.screen), c.density)
        << c.screen.width << "x" << c.screen.height;
  }
  RuntimeFacts::setScreenSize(ScreenSize{2048, 1536});
  // With no density set it is derived from the overridden screen; a density set explicitly then
  // wins over that.
  EXPECT_EQ(RuntimeFacts::density(), 2);
  RuntimeFacts::setDensity(1.5);
  EXPECT_EQ(RuntimeFacts::density(), 1.5);
}

TEST_F(RuntimeFactsTest, DensityText) {
  EXPECT_EQ(RuntimeFacts::parseDensity("2"), 2);
  EXPECT_EQ(RuntimeFacts::parseDensity("1.5"), 1.5);
  // The text must be one finite number within bounds: 0.4 is too small, 9 too large. Common number
  // parsers accept nan and inf, so these need their own cases.
  for (const char* bad : {"", "0", "0.4", "9", "-2", "2x", "nan", "inf", "1e9"}) {
    EXPECT_FALSE(RuntimeFacts::parseDensity(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace runtime::system
