/*
 * Checks the console line that a warning writes: the first argument is the source, and the
 * remaining pieces, be they text, numbers or a boolean, are joined by single blanks, even next to
 * a quotation mark passed as part of a piece.
 */
#include <gtest/gtest.h>

#include "game_engine/error/Warning.h"
#include "tests/game_engine/ConsoleLines.h"

namespace game_engine::error {
namespace {

TEST(Warning, WritesTheSourceInBracketsAndThePiecesJoinedByBlanks) {
  ConsoleLines console;
  Warning::show("SoundManager", "no sound named clk");
  Warning::show("FrameTimer", "Function \"", "delayedCall",
                "\" called before object initialization.");
  Warning::show("Unit", 3, true, 2.5);
  EXPECT_EQ(
      console.lines,
      (std::vector<std::string>{
          "[SoundManager] Warning: no sound named clk",
          "[FrameTimer] Warning: Function \" delayedCall \" called before object initialization.",
          "[Unit] Warning: 3 true 2.5"}));
}

}  // namespace
}  // namespace game_engine::error
