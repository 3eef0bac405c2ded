#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/driver/DriverScript.h"
#include "runtime/geom/Point.h"
#include "runtime/system/Host.h"

namespace runtime::driver {

// Runs a driver script against a host: advances time, sends pointer and keys, answers dialogs,
// writes screenshots and checks the display tree. A failing step throws DriverError naming the
// script's file and line, the step and the instance path.
class Driver {
 public:
  Driver(system::Host& host, std::filesystem::path outDirectory);

  // Runs to the end of the script or its quit. Returns the program's exit code when the program
  // ended on its own during the run (the rest of the script is skipped).
  std::optional<int> run(const DriverScript& script);

  // Writes OUT/NAME.png of the screen and returns its path.
  std::filesystem::path shot(const std::string& name);

 private:
  void step(const DriverScript& script, const DriverCommand& command);
  geom::Point point(const DriverScript& script, const DriverCommand& command,
                    const ScriptPosition& position);
  // Whether the command's condition holds; `why` says what was seen when it does not.
  bool holds(const DriverCommand& command, std::string& why);
  void until(const DriverScript& script, const DriverCommand& command);

  system::Host& host_;
  std::filesystem::path out_;
};

}  // namespace runtime::driver
