/*
 * Runs a callback and hands whatever it throws to the uncaught-error sink instead of the caller.
 */
#include "runtime/system/Guarded.h"

#include "runtime/events/UncaughtErrorSink.h"

namespace runtime::system {

void runGuarded(const std::function<void()>& call) {
  try {
    call();
  } catch (...) {
    events::UncaughtErrorSink::reportCurrentException();
  }
}

}  // namespace runtime::system
