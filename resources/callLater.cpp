#include "resources/callLater.h"

#include <memory>
#include <vector>

#include "runtime/events/Guarded.h"
#include "runtime/system/FrameLoop.h"

namespace resources {

namespace {

// The calls of one pass. The frame loop's next-frame call owns it, so the calls die with the
// loop when it ends before their frame.
struct Pass {
  std::vector<std::function<void()>> calls;
  bool finished = false;
};

std::weak_ptr<Pass>& openPass() {
  static std::weak_ptr<Pass> pass;
  return pass;
}

}  // namespace

void callLater(std::function<void()> call) {
  std::shared_ptr<Pass> pass = openPass().lock();
  if (pass && !pass->finished) {
    pass->calls.push_back(std::move(call));
    return;
  }
  pass = std::make_shared<Pass>();
  pass->calls.push_back(std::move(call));
  openPass() = pass;
  runtime::system::FrameLoop::current().timers().callLater([pass] {
    for (std::size_t i = 0; i < pass->calls.size(); ++i) {
      std::function<void()> next = std::move(pass->calls[i]);
      runtime::events::runGuarded(next);
    }
    pass->calls.clear();
    pass->finished = true;
  });
}

}  // namespace resources
