#pragma once

#include <cstdint>
#include <string>

#include "runtime/driver/InstancePath.h"
#include "runtime/driver/ScriptPosition.h"

namespace runtime::driver {

// One line of a driver script, parsed.
struct DriverCommand {
  enum class Kind {
    FRAMES,
    MS,
    UNTIL,
    DOWN,
    MOVE,
    UP,
    TAP,
    DRAG,
    KEY,
    KEYUP,
    ANSWER,
    SHOT,
    EXPECT,
    QUIT
  };
  enum class Condition { VISIBLE, HIDDEN, FRAME, EXISTS, MISSING };

  static constexpr double DEFAULT_WITHIN_MS = 10000;
  static constexpr int DEFAULT_DRAG_STEPS = 10;

  Kind kind = Kind::QUIT;
  int line = 0;
  // The command as written, without its comment, for failure messages.
  std::string text;

  std::uint64_t count = 0;  // frames N, answer N
  double ms = 0;            // ms N
  std::uint32_t keyCode = 0;

  ScriptPosition position;  // down, move, up, tap; the start of a drag
  ScriptPosition to;        // the end of a drag
  int steps = DEFAULT_DRAG_STEPS;

  InstancePath path;  // until, expect
  Condition condition = Condition::VISIBLE;
  int frame = 0;
  double withinMs = DEFAULT_WITHIN_MS;

  std::string name;  // shot
};

}  // namespace runtime::driver
