#pragma once

#include <memory>
#include <string>

#include "runtime/events/ReportedError.h"

namespace runtime::display {
class Stage;
}

namespace game_engine::error {

class ErrorMessage;

// The engine's fatal errors: a broken assumption about the game's build ends the program.
// throwError writes the message once on stderr and once in the log, shows it over the stage,
// halts the frame loop so that only the frames' drawing goes on, ends the program EXIT_DELAY
// milliseconds later on the runtime's clock, and meanwhile unwinds the code that raised it by
// throwing a GameError (which the runtime catches around every handler, saying nothing more).
class GameError : public runtime::events::ReportedError {
 public:
  static constexpr double EXIT_DELAY = 500;
  static constexpr int EXIT_CODE = 1;
  static constexpr const char* TERMINATION = "Forced program termination.";
  // The card that shows the message on the stage.
  static constexpr const char* MESSAGE_NAME = "gameErrorMessage";

  explicit GameError(const std::string& message) : ReportedError(message) {}

  [[noreturn]] static void throwError(const ErrorMessage& message);

  // Where fatal messages are shown (held weakly); the program sets it at start-up.
  static void setStage(const std::shared_ptr<runtime::display::Stage>& stage);
};

}  // namespace game_engine::error
