/*
 * Checks how web addresses are split, how tracking queries are built and how outgoing links end in
 * a full-screen ad. The link tests put a counting showAD in place and collect the console lines,
 * then judge a link by the number of ad calls and the logged text, as the link calls themselves
 * return false. Network's single instance, the Settings values and the link service slot are
 * shared by the whole process, so the tests that change the latter two put them back at their end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/Network.h"
#include "game/PortalLink.h"
#include "game/Settings.h"
#include "game/registerClasses.h"
#include "game_engine/core/EngineGameInfo.h"
#include "game_engine/core/Globals.h"
#include "game_engine/error/GameError.h"
#include "runtime/events/Guarded.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"
#include "shell/host/KitGlobals.h"
#include "tests/game_engine/ConsoleLines.h"

namespace game {
namespace {

using runtime::value::Value;
using shell::host::KitGlobals;

// The kit's showAD in effect, counting its calls and their arguments.
class ShowAdCalls {
 public:
  // The members are initialised before this body runs, so showAD is defined in the fresh context.
  // The function keeps a pointer to this object, which must therefore stay in place and outlive
  // the calls.
  ShowAdCalls() {
    KitGlobals::define("showAD", Value([this](const std::vector<Value>& arguments) {
                         calls.push_back(arguments);
                         return Value();
                       }));
  }
  // The globals and the kit's functions as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();
  // One entry a call, and an empty entry for a call without arguments.
  std::vector<std::vector<Value>> calls;
};

TEST(Network, DomainsOfAddresses) {
  struct Case {
    std::string address;
    // An absent value and an empty string are different results: no domain could be found, or the
    // domain found is empty.
    std::optional<std::string> domain;
    std::optional<std::string> shortDomain;
  };
  const std::vector<Case> cases = {
      {"http://www.example.com/games/play.html", "www.example.com", "example.com"},
      {"https://games.portal.co.uk/", "games.portal.co.uk", "co.uk"},
      {"http://localhost:8080/x", "localhost:8080", "localhost:8080"},
      // Without "http" the part before the first "/".
      {"www.example.com/page", "www.example.com", "example.com"},
      {"example.org", "example.org", "example.org"},
      {"file:///sdcard/game.swf", "file:", "file:"},
      // "http" with too few parts, and no address: none.
      {"http:", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      // A domain that is empty has no short form.
      {"/leading/slash", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Network::getDomain(c.address), c.domain) << c.address;
    EXPECT_EQ(Network::getShortDomain(c.address), c.shortDomain) << c.address;
  }
  // Three slashes mean a file address without a host; with two, the next part names a host and the
  // address is not local.
  EXPECT_TRUE(Network::isLocalURL("file:///sdcard/game.swf"));
  EXPECT_FALSE(Network::isLocalURL("file://host/game.swf"));
  EXPECT_FALSE(Network::isLocalURL("http://example.com/"));
}

// The host is what stands between "://" and the next "/", or the end of the address if there is
// none. A port stays part of it.
TEST(PortalLink, HostOfTheContentsAddress) {
  game_engine::ConsoleLines console;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://www.plumerina-games.com/games/plumerina.swf", "www.plumerina-games.com"},
      {"https://cdn.example.com:8443/a/b", "cdn.example.com:8443"},
      {"app://frame02.swf", "frame02.swf"},
      {"http://bare.example.com", "bare.example.com"},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(PortalLink::hostOf(url), host) << url;
  EXPECT_TRUE(console.lines.empty());
  // Without "://" (as for content loaded from bytes): empty, after a trace line.
  EXPECT_EQ(PortalLink::hostOf("game.pkg"), "");
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_NE(console.lines[0].find("[PortalLink] Message: host:"), std::string::npos);
  EXPECT_NE(console.lines[0].find("game.pkg"), std::string::npos);
}

TEST(Settings, TrackingQueriesArePercentEncoded) {
  EXPECT_EQ(Settings::trackingQuery("plumerina", "www.example.com", "simple|thumb1"),
            "?utm_campaign=plumerina&utm_source=www.example.com&utm_medium=game_referral"
            "&utm_content=simple%7Cthumb1");
  // A value cannot add fields of its own to the query.
  EXPECT_EQ(Settings::trackingQuery("a&b=c", "h#x", "1 2"),
            "?utm_campaign=a%26b%3Dc&utm_source=h%23x&utm_medium=game_referral&utm_content=1%202");
  // The addresses are put together from these values when asked for, so setting them here is
  // enough.
  Settings::SETTINGS_HOST = "host.example";
  Settings::portal = "https://portal.example";
  EXPECT_EQ(Settings::LOGO_URL(),
            "https://portal.example/?utm_campaign=plumerina&utm_source=host.example"
            "&utm_medium=game_referral&utm_content=logo");
  EXPECT_EQ(Settings::PLAY_OTHER_GAMES_URL().substr(0, 24), "https://portal.example/?");
  EXPECT_NE(Settings::PLAY_OTHER_GAMES_URL().find("utm_content=more_games_button"),
            std::string::npos);
  EXPECT_EQ(Settings::THUMB_1().substr(0, 46), "https://portal.example/play/cupcake-cafe.html?");
  EXPECT_NE(Settings::THUMB_2().find("/play/star-fairy.html?"), std::string::npos);
  EXPECT_NE(Settings::THUMB_2().find("utm_content=thumb2"), std::string::npos);
  // The values are static and would otherwise reach the tests that follow.
  Settings::reset();
  EXPECT_EQ(Settings::portal, Settings::DEFAULT_PORTAL);
  EXPECT_TRUE(Settings::SETTINGS_HOST.empty());
}

// The address makes no difference: even an empty one brings up an ad.
TEST(Network, GotoUrlShowsAnAdInsteadAndOpensNothing) {
  ShowAdCalls showAD;
  game_engine::ConsoleLines console;
  EXPECT_FALSE(Network::singleton()->gotoURL("https://portal.example/", "_blank"));
  EXPECT_FALSE(Network::singleton()->gotoURL("", "_self"));
  ASSERT_EQ(showAD.calls.size(), 2u);
  // Without an id: the kit takes the app's managed id.
  EXPECT_TRUE(showAD.calls[0].empty());
  EXPECT_EQ(Network::singleton(), Network::singleton());
}

// The order of the two halves matters. Network holds on to the game info once it has found it, so
// the warning can only be seen before the info is added.
TEST(Network, OutgoingWarnsWithoutGameInfoAndLinksTheZoneWithIt) {
  ShowAdCalls showAD;
  game_engine::ConsoleLines console;
  EXPECT_FALSE(Network::singleton()->outgoing("logo_button"));
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0],
            "[Network] Warning: Outgoing link attempted while GameInfo is not set");
  EXPECT_TRUE(showAD.calls.empty());

  auto info = std::make_shared<game_engine::core::EngineGameInfo>();
  info->game_portal_url = "https://portal.example";
  info->game_name = "plumerina";
  info->host_url = "http://www.host.example/games/x.swf";
  info->game_content = "end screen";
  ASSERT_TRUE(
      game_engine::core::Globals::addObject(Value(info), game_engine::core::Globals::GAME_INFO));
  console.lines.clear();
  // The zone comes out in lower case and the path goes between the portal and the query. The
  // campaign is the game's name, the source the host of host_url, and the content is encoded, so
  // "end screen" becomes "end%20screen".
  EXPECT_FALSE(Network::singleton()->outgoing("Logo_Button", "/page"));
  ASSERT_EQ(showAD.calls.size(), 1u);
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0],
            "[Network] Message: gotoURL https://portal.example/page?utm_campaign=plumerina"
            "&utm_source=www.host.example&utm_medium=game_referral&utm_content=end%20screen"
            "|logo_button _blank shows a full-screen ad instead");
  // Without the query: the path, then the zone.
  console.lines.clear();
  // With neither path nor query the bare portal address is left, followed by the zone.
  EXPECT_FALSE(Network::singleton()->outgoing("ZONE", std::nullopt, false));
  EXPECT_EQ(console.lines.at(0),
            "[Network] Message: gotoURL https://portal.example|zone _blank shows a full-screen ad "
            "instead");
}

TEST(Network, FillsTheEnginesLinkServiceSlot) {
  ShowAdCalls showAD;
  game_engine::ConsoleLines console;
  // Puts the Network singleton into the engine's slot, so links opened by engine code take the
  // same way as the game's own.
  registerClasses();
  EXPECT_EQ(game_engine::core::LinkService::service(), Network::singleton());
  EXPECT_FALSE(game_engine::core::LinkService::open("https://www.facebook.com/somewhere"));
  EXPECT_EQ(showAD.calls.size(), 1u);
  // Network's own line (its game info is held once found, so which one depends on the tests
  // before), not the empty slot's warning.
  EXPECT_FALSE(game_engine::core::LinkService::openOutgoing("more_games_button"));
  ASSERT_FALSE(console.lines.empty());
  // rfind with position 0 can match at the very start only, so this tests for a prefix.
  EXPECT_EQ(console.lines.back().rfind("[Network] ", 0), 0u);
  // The slot outlives this test and is emptied again for the others.
  game_engine::core::LinkService::setService(nullptr);
}

TEST(NetworkDeathTest, ADirectConstructionIsFatal) {
  // This style runs the test program anew for the child process instead of going on from a bare
  // fork, which matters once threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The process ends after a delay counted by the frame loop and not at the construction itself.
  // So a loop on a manual clock must be current beforehand and is then advanced by that delay. The
  // pattern is matched against what the child writes to stderr.
  EXPECT_EXIT(
      {
        runtime::system::Clock clock(runtime::system::Clock::Kind::MANUAL);
        runtime::system::FrameLoop loop(clock);
        loop.makeCurrent();
        runtime::events::runGuarded([] { Network(); });
        loop.advanceMs(game_engine::error::GameError::EXIT_DELAY);
      },
      ::testing::ExitedWithCode(game_engine::error::GameError::EXIT_CODE),
      "Class \"game::Network\" implements singleton and thus cannot be directly instantiated\\.");
}

}  // namespace
}  // namespace game
