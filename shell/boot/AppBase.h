#pragma once

#include <memory>

#include "runtime/display/MovieClip.h"
#include "runtime/events/Listener.h"

namespace runtime::display {
class Stage;
}

namespace shell::boot {

// The base of the shell's entry: measures the screen, stops its own timeline, writes the run's
// first log line and logs every uncaught error of the program.
class AppBase : public runtime::display::MovieClip {
 public:
  static constexpr const char* FIRST_LINE = "what is the problem?";

  explicit AppBase(runtime::display::Stage& stage);
  ~AppBase() override;

  // The stage the entry was made for.
  runtime::display::Stage& entryStage() const { return stage_; }

 private:
  runtime::display::Stage& stage_;
  runtime::events::ListenerRef uncaughtError_;
};

}  // namespace shell::boot
