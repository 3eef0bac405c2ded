/*
 * Keeps one process-wide record of the lines already said, so that report() passes a line on just
 * the first time, to stderr and then to the recorder.
 */
#include "runtime/system/Diagnostics.h"

#include <errno.h>

#include <iostream>
#include <set>

namespace runtime::system {

namespace {

struct State {
  std::set<std::string, std::less<>> said;
  Diagnostics::Recorder recorder;
  bool recording = false;
};

State& state() {
  static State single;
  return single;
}

}  // namespace

void Diagnostics::report(std::string_view line) {
  State& s = state();
  // emplace() tells whether the line is new; a repeat ends here and reaches neither output.
  if (!s.said.emplace(line).second) return;
  std::cerr << program_invocation_short_name << ": " << line << std::endl;
  // The recorder may itself fail and report; that report reaches stderr only.
  if (s.recorder && !s.recording) {
    s.recording = true;
    s.recorder(std::string(line));
    s.recording = false;
  }
}

void Diagnostics::setRecorder(Recorder recorder) { state().recorder = std::move(recorder); }

// The recorder stays set.
void Diagnostics::reset() { state().said.clear(); }

}  // namespace runtime::system
