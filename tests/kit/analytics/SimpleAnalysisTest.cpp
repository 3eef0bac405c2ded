/*
 * Checks how launches are counted and reported to a local publisher server. Each launch raises two
 * stored counters, the total and the launches not yet acknowledged, and sends the second one with
 * the report. An acknowledged report sets the unacknowledged count back to zero, while any failure
 * leaves it to grow until a later report gets through. The record outlives the service context, so
 * replacing the context plays the part of restarting the app.
 */
#include <algorithm>

#include "AnalyticsFixture.h"
#include "kit/analytics/SimpleAnalysis.h"
#include "runtime/system/SharedObject.h"

namespace kit::analytics {
namespace {

// The helpers read the live record of the current instance, so they show the state after the
// latest launch.
class SimpleAnalysisTest : public AnalyticsFixture {
 protected:
  // One launch: a fresh instance counts and reports, then the reply (or failure) is handled.
  void launch() {
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    // Taken before the report starts, so that the wait ends on a line logged by this launch and
    // not on an older one.
    std::size_t before = console.size();
    SimpleAnalysis::getInstance().setAnalytics("217", "217.analysis");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(until([&] { return console.size() > before; })) << "no reply handled";
  }
  runtime::value::Value field(const char* name) const {
    return SimpleAnalysis::getInstance().SO()->field(name);
  }
  void expectRecord(bool newUser, int cachePlayTimes, int playTimes) {
    EXPECT_EQ(field("newUser").truthy(), newUser);
    EXPECT_EQ(field("cachePlayTimes").toInteger(), cachePlayTimes);
    EXPECT_EQ(field("playTimes").toInteger(), playTimes);
  }
  // The form of the last report.
  nlohmann::json lastForm() const { return requests("/ad/analysis.php").back()["form"]; }
};

TEST_F(SimpleAnalysisTest, AFirstLaunchAcknowledgedLeavesNothingUnreported) {
  launch();
  EXPECT_EQ(lastForm(),
            (nlohmann::json{{"appID", "217"}, {"newUser", "true"}, {"cachePlayTimes", "1"}}));
  EXPECT_EQ(console.back(), "统计发送成功：1");
  expectRecord(false, 0, 1);
  EXPECT_EQ(SimpleAnalysis::getInstance().SO()->name(), "com.quilo217.analysis217");
  EXPECT_EQ(SimpleAnalysis::APP_ID(), "217");
  EXPECT_EQ(SimpleAnalysis::getInstance().playTimes(), 1);
  EXPECT_FALSE(SimpleAnalysis::getInstance().newUser());
}

// The server refuses three reports, so the unacknowledged count grows 1, 2, 3. The fourth launch
// reports 4 and clears it, while the total stays at 4. newUser is true only for the first launch,
// even though that report failed.
TEST_F(SimpleAnalysisTest, LaunchesWithoutNetworkAddUpUntilOneIsAcknowledged) {
  server.control({{"path", "/ad/analysis.php"}, {"mode", "status"}, {"times", 3}});
  for (int i = 1; i <= 3; ++i) {
    launch();
    EXPECT_TRUE(console.back().starts_with("统计发送失败：")) << console.back();
    expectRecord(i == 1, i, i);
  }
  launch();
  EXPECT_EQ(lastForm()["newUser"], "false");
  EXPECT_EQ(lastForm()["cachePlayTimes"], "4");
  expectRecord(false, 0, 4);
}

TEST_F(SimpleAnalysisTest, AServerThatIsDownLosesNoCount) {
  // Nothing is expected to listen on this port, so the connection itself fails rather than the
  // server's answer.
  ASSERT_TRUE(shell::settings::GameInfo::host().setPublisherBase("http://127.0.0.1:1"));
  launch();
  EXPECT_TRUE(console.back().starts_with("统计发送失败：")) << console.back();
  expectRecord(true, 1, 1);
  ASSERT_TRUE(shell::settings::GameInfo::host().setPublisherBase(server.url("")));
  launch();
  EXPECT_EQ(lastForm(),
            (nlohmann::json{{"appID", "217"}, {"newUser", "false"}, {"cachePlayTimes", "2"}}));
  expectRecord(false, 0, 2);
}

// Counters at the top of the integer range stay there; stored as a larger number they read back
// as the largest integer.
TEST_F(SimpleAnalysisTest, CountersSaturateInsteadOfWrapping) {
  // Both launches must fail: an acknowledged report would clear cachePlayTimes before it could be
  // compared.
  server.control({{"path", "/ad/analysis.php"}, {"mode", "status"}, {"times", 2}});
  for (const runtime::value::Value& stored :
       {runtime::value::Value(INT64_MAX), runtime::value::Value(9.3e18)}) {
    {
      // The flush puts the values into storage, and the inner block lets go of the record before
      // launch() replaces the services.
      auto record = runtime::system::SharedObject::getLocal("com.quilo217.analysis217");
      record->setField("newUser", false);
      record->setField("playTimes", stored);
      record->setField("cachePlayTimes", stored);
      record->flush();
    }
    launch();
    EXPECT_EQ(field("playTimes").toInteger(), INT64_MAX);
    EXPECT_EQ(field("cachePlayTimes").toInteger(), INT64_MAX);
    EXPECT_EQ(lastForm()["cachePlayTimes"], "9223372036854775807");
  }
}

// No case may clear the count, so it rises from 1 to 4 over the four modes. The large reply is one
// byte over 16 MiB.
TEST_F(SimpleAnalysisTest, RepliesThatAreNotAPositiveNumberResetNothing) {
  const nlohmann::json modes[] = {
      {{"mode", "empty"}},
      {{"mode", "malformed"}},
      {{"mode", "large"}, {"bytes", 16 * 1024 * 1024 + 1}},
      {{"mode", "drop"}},
  };
  int launches = 0;
  // Copied on purpose, as the path is added to each mode.
  for (nlohmann::json mode : modes) {
    SCOPED_TRACE(mode.dump());
    mode["path"] = "/ad/analysis.php";
    server.control(mode);
    launch();
    ++launches;
    expectRecord(launches == 1, launches, launches);
  }
  // An empty reply is a reply: logged as a success, with nothing after the colon.
  EXPECT_EQ(console[0], "统计发送成功：");
}

// The first launch is counted before its reply arrives, so the second reports 2. Only one success
// line may appear, because the discarded instance must not handle its reply.
TEST_F(SimpleAnalysisTest, AResetDuringAReportLeavesItsReplyUnheard) {
  SimpleAnalysis::getInstance().setAnalytics("217", "217.analysis");
  serviceContext.reset();
  serviceContext = runtime::services::ServicesContext::fresh();
  // The next launch's reply comes after the first report's would have.
  launch();
  EXPECT_EQ(std::count(console.begin(), console.end(), "统计发送成功：1"), 1);
  EXPECT_EQ(lastForm()["cachePlayTimes"], "2");
  expectRecord(false, 0, 2);
}

// Each language group has a record of its own, so the English launch is again a first one.
TEST_F(SimpleAnalysisTest, ChineseDevicesKeepTheirOwnRecord) {
  shell::settings::SystemUtil::setLanguage("zh-CN");
  launch();
  EXPECT_EQ(SimpleAnalysis::getInstance().SO()->name(), "com.tavo.217.analysis217");
  shell::settings::SystemUtil::setLanguage("en");
  launch();
  EXPECT_EQ(SimpleAnalysis::getInstance().SO()->name(), "com.quilo217.analysis217");
  // The other language's launch did not count here.
  EXPECT_EQ(lastForm()["newUser"], "true");
  expectRecord(false, 0, 1);
}

}  // namespace
}  // namespace kit::analytics
