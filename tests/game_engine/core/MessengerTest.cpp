/*
 * Checks the console lines of a named messenger and of the engine's static calls, with the
 * separator line that precedes the first engine message. Whether the separator was written is kept
 * outside the messenger objects, so each test starts with a fresh services context.
 */
#include <gtest/gtest.h>

#include "game_engine/core/Messenger.h"
#include "runtime/services/ServicesContext.h"
#include "tests/game_engine/ConsoleLines.h"

namespace game_engine::core {
namespace {

TEST(Messenger, TheFirstEngineMessageFollowsTheSeparatorOnce) {
  auto serviceContext = runtime::services::ServicesContext::fresh();
  ConsoleLines console;
  Messenger sounds("SoundManager");
  // Another sender's message does not bring out the separator. The arguments are joined with
  // spaces, the number included.
  sounds.show("loaded", 3, "sounds");
  Messenger::engineShow("started");
  Messenger::engineWebConsoleShow("zone", "title");
  sounds.webConsoleShow("muted");
  EXPECT_EQ(console.lines, (std::vector<std::string>{
                               "[SoundManager] Message: loaded 3 sounds",
                               "------------------------", "[Engine] Message: started",
                               "[Engine] Message: zone title", "[SoundManager] Message: muted"}));
  EXPECT_TRUE(Messenger::separatorWritten());
}

TEST(Messenger, TheSeparatorAlsoPrecedesAFirstConsoleMessage) {
  auto serviceContext = runtime::services::ServicesContext::fresh();
  ConsoleLines console;
  // Both engine calls share one separator, whichever comes first.
  Messenger::engineWebConsoleShow("first");
  Messenger::engineShow("second");
  EXPECT_EQ(console.lines,
            (std::vector<std::string>{"------------------------", "[Engine] Message: first",
                                      "[Engine] Message: second"}));
}

}  // namespace
}  // namespace game_engine::core
