#pragma once

#include <functional>
#include <utility>

namespace resources {

// Runs the call on the next frame of the current frame loop. The calls queued before that frame
// run in order in one pass; a call queued by a running call runs in the same pass. Calls still
// waiting when their frame loop ends are dropped with it.
void callLater(std::function<void()> call);

template <class F, class... Args>
void callLater(F&& function, Args&&... args) {
  callLater(std::function<void()>(
      std::bind_front(std::forward<F>(function), std::forward<Args>(args)...)));
}

}  // namespace resources
