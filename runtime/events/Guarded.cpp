/*
 * Keeps exceptions inside the call by catching whatever it throws, even non-standard types.
 */
#include "runtime/events/Guarded.h"

#include "runtime/events/UncaughtErrorSink.h"

namespace runtime::events {

void runGuarded(const std::function<void()>& call) {
  try {
    call();
  } catch (...) {
    // Must run inside the catch block, because the sink rethrows the current exception to read it.
    events::UncaughtErrorSink::reportCurrentException();
  }
}

}  // namespace runtime::events
