/*
 * Checks how SystemUtil reads platform, version and language from RuntimeFacts, and how it holds
 * back calls while the application is inactive. The facts are read on first need and then kept, so
 * a test sets its overrides before the first getter. SystemUtil, RuntimeFacts and the
 * NativeApplication instance are shared by all tests, which is why the fixture resets them around
 * each one.
 */
#include <gtest/gtest.h>

#include "runtime/system/NativeApplication.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/settings/SystemUtil.h"

namespace shell::settings {
namespace {

using runtime::system::NativeApplication;
using runtime::system::RuntimeFacts;

class SystemUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { SystemUtil::reset(); }
  void TearDown() override {
    // A test that ends while inactive would otherwise leave the next one's calls waiting.
    NativeApplication::instance()->setActive(true);
    SystemUtil::reset();
    RuntimeFacts::clearOverrides();
  }
};

TEST_F(SystemUtilTest, ReadsTheRuntimesFactsOnce) {
  RuntimeFacts::setVersion("WIN 16,0,0,1");
  RuntimeFacts::setLanguage("zh-TW");
  // This query does not trigger the read itself; it answers false until another getter, such as
  // platform() below, has loaded the facts.
  EXPECT_FALSE(SystemUtil::supportsRelaxedTargetClearRequirement());  // not read yet
  EXPECT_EQ(SystemUtil::platform(), "WIN");
  EXPECT_EQ(SystemUtil::version(), "16,0,0,1");
  EXPECT_EQ(SystemUtil::language(), "zh-tw");
  EXPECT_FALSE(SystemUtil::isCN());
  EXPECT_TRUE(SystemUtil::isDesktop());
  EXPECT_TRUE(SystemUtil::isAIR());
  EXPECT_TRUE(SystemUtil::supportsRelaxedTargetClearRequirement());

  RuntimeFacts::setLanguage("zh-CN");
  // The kept value wins over the changed fact; only setLanguage replaces it, lower-casing its
  // argument.
  EXPECT_EQ(SystemUtil::language(), "zh-tw");
  SystemUtil::setLanguage("ZH-CN");
  EXPECT_EQ(SystemUtil::language(), "zh-cn");
  EXPECT_TRUE(SystemUtil::isCN());
}

TEST_F(SystemUtilTest, ParsesPlatformAndVersion) {
  struct Case {
    const char* text;
    const char* platform;
    const char* version;
    bool desktop;
    bool relaxed;
  };
  // The relaxed column turns true between major versions 14 and 15 and compares numbers: as text,
  // "100" and "0015" would both sort below "15". A version that is no number counts as too old,
  // and text without a space is all platform.
  const Case cases[] = {
      {"LNX 1,0,0,0", "LNX", "1,0,0,0", true, false},
      {"MAC 15,0", "MAC", "15,0", true, true},
      {"IOS 14,9", "IOS", "14,9", false, false},
      {"AND 100,0", "AND", "100,0", false, true},
      {"AND 0015", "AND", "0015", false, true},
      {"AND beta", "AND", "beta", false, false},
      {"IO", "IO", "", false, false},
  };
  for (const Case& c : cases) {
    SystemUtil::reset();
    RuntimeFacts::setVersion(c.text);
    // platform() goes first because it loads the facts that the relaxed query below relies on.
    EXPECT_EQ(SystemUtil::platform(), c.platform) << c.text;
    EXPECT_EQ(SystemUtil::version(), c.version) << c.text;
    EXPECT_EQ(SystemUtil::isDesktop(), c.desktop) << c.text;
    EXPECT_EQ(SystemUtil::supportsRelaxedTargetClearRequirement(), c.relaxed) << c.text;
  }
}

TEST_F(SystemUtilTest, CallsWaitForTheNextActivationInOrder) {
  std::vector<std::string> calls;
  SystemUtil::executeWhenApplicationIsActive([&] { calls.push_back("at once"); });
  EXPECT_TRUE(SystemUtil::isApplicationActive());

  NativeApplication::instance()->setActive(false);
  EXPECT_FALSE(SystemUtil::isApplicationActive());
  SystemUtil::executeWhenApplicationIsActive([&] { calls.push_back("first"); });
  SystemUtil::executeWhenApplicationIsActive([&] {
    calls.push_back("second");
    // The application already counts as active when "second" runs, so this call needs no further
    // activation.
    SystemUtil::executeWhenApplicationIsActive([&] { calls.push_back("nested"); });
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"at once"}));

  NativeApplication::instance()->setActive(true);
  EXPECT_TRUE(SystemUtil::isApplicationActive());
  EXPECT_EQ(calls, (std::vector<std::string>{"at once", "first", "second", "nested"}));

  NativeApplication::instance()->setActive(false);
  NativeApplication::instance()->setActive(true);
  // Another round of deactivation and activation repeats nothing: a waiting call runs once.
  EXPECT_EQ(calls.size(), 4u);
}

}  // namespace
}  // namespace shell::settings
