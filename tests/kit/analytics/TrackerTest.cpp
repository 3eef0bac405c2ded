/*
 * Checks that screen views are logged to the console in any case and sent to an endpoint only if
 * one is set. The local server stands in as that endpoint and keeps the forms it receives.
 */
#include "AnalyticsFixture.h"
#include "kit/analytics/Tracker.h"
#include "runtime/extensions/AnalyticsExtension.h"
#include "runtime/extensions/AnalyticsTracker.h"

namespace kit::analytics {
namespace {

using runtime::extensions::AnalyticsExtension;

class TrackerTest : public AnalyticsFixture {
 protected:
  // The endpoint is cleared first, so that no later test reports to this server.
  void TearDown() override {
    AnalyticsExtension::setEndpoint({});
    AnalyticsFixture::TearDown();
  }
};

// Without an endpoint no tracker is created, yet trackView() must still work.
TEST_F(TrackerTest, WithoutAnEndpointNothingIsSentButTheViewIsLogged) {
  Tracker::initialize("UA-12345678-1");
  EXPECT_FALSE(Tracker::tracker());
  Tracker::trackView("gameload");
  loop.advanceFrames(5);
  EXPECT_EQ(console, (std::vector<std::string>{"[GA]:gameload"}));
  EXPECT_TRUE(requests("/collect").empty());
}

// The client id has 36 characters, the length of a UUID in text form. It is kept in storage, so a
// new service context finds the same one.
TEST_F(TrackerTest, ScreenViewsReachTheEndpointWithOneClientIdPerDevice) {
  AnalyticsExtension::setEndpoint(server.url("/collect"));
  Tracker::initialize("UA-12345678-1");
  ASSERT_TRUE(Tracker::tracker());
  Tracker::trackView("gameload");
  ASSERT_TRUE(until([&] { return requests("/collect").size() == 1; }));
  nlohmann::json form = requests("/collect")[0]["form"];
  EXPECT_EQ(form["v"], "1");
  EXPECT_EQ(form["tid"], "UA-12345678-1");
  EXPECT_EQ(form["t"], "screenview");
  EXPECT_EQ(form["cd"], "gameload");
  EXPECT_EQ(form["cid"].get<std::string>().size(), 36u);
  EXPECT_EQ(console, (std::vector<std::string>{"[GA]:gameload"}));
  // The next launch on this device is the same client.
  serviceContext.reset();
  serviceContext = runtime::services::ServicesContext::fresh();
  Tracker::initialize("UA-12345678-1");
  EXPECT_EQ(Tracker::tracker()->clientId(), form["cid"]);
}

}  // namespace
}  // namespace kit::analytics
