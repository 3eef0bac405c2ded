/*
 * Tells whether the run is a debug build, asking a process-wide flag first and the marker file
 * second, so setForThisRun(false) does not override an existing marker.
 */
#include "shell/settings/DebugBuild.h"

#include <stdexcept>

#include "runtime/system/Files.h"

namespace shell::settings {

namespace {

bool& forThisRun() {
  static bool on = false;
  return on;
}

}  // namespace

bool DebugBuild::isOn() {
  if (forThisRun()) return true;
  try {
    return runtime::system::Files::exists(runtime::system::Files::inInstallDirectory(MARKER));
  } catch (const std::invalid_argument&) {
    return false;
  }
}

void DebugBuild::setForThisRun(bool on) { forThisRun() = on; }

}  // namespace shell::settings
