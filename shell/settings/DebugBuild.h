#pragma once

namespace shell::settings {

// Whether this run is a debug build: the marker file "ip.txt" in the install directory says so
// for every run of that install; a run started as one (the command line's --debug) is one for
// itself alone and writes nothing into the install folder.
class DebugBuild {
 public:
  static constexpr const char* MARKER = "ip.txt";

  DebugBuild() = delete;

  static bool isOn();
  static void setForThisRun(bool on);
};

}  // namespace shell::settings
