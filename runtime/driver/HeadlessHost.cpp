/*
 * Sets up a player that runs on a manual clock with recorded sound. The constructor points the
 * current audio engine, the dialogs, the browser and the exit handler at this kind of run; the
 * destructor clears the handler, the sound service and the current engine. The advance methods
 * then drive the player's frame loop and look for an exit code before each step.
 */
#include "runtime/driver/HeadlessHost.h"

#include <algorithm>

#include "runtime/media/AudioEngine.h"
#include "runtime/system/Browser.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/TerminationSignals.h"

namespace runtime::driver {

HeadlessHost::HeadlessHost(int stageWidth, int stageHeight)
    : player_(clock_, stageWidth, stageHeight),
      sound_(std::make_shared<media::RecordingAudioBackend>()) {
  auto engine = std::make_shared<media::AudioEngine>(sound_);
  engine->setTimeSource([this] { return clock_.nowMs(); });
  media::AudioEngine::setCurrent(engine);
  // The lambda holds its own reference to the engine, which is pumped with the loop's time.
  soundService_ = player_.loop().addService([engine](double now) { engine->pump(now); });
  system::NativeDialog::setMode(system::NativeDialog::Mode::HEADLESS);
  system::Browser::setRecording(true);
  system::NativeApplication::instance()->setExitHandler([this](int code) {
    // The first exit code stays; later exit calls do not replace it.
    if (!exitCode_) exitCode_ = code;
  });
}

HeadlessHost::~HeadlessHost() {
  system::NativeApplication::instance()->setExitHandler({});
  player_.loop().removeService(soundService_);
  media::AudioEngine::setCurrent(nullptr);
}

std::optional<int> HeadlessHost::exitCode() const {
  // The program's own code wins over one from a termination signal.
  return exitCode_ ? exitCode_ : system::TerminationSignals::exitCode();
}

void HeadlessHost::advanceFrames(std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames && !exitCode(); ++i) player_.loop().advanceFrames(1);
}

void HeadlessHost::advanceMs(double ms) {
  system::FrameLoop& loop = player_.loop();
  // A negative ms counts as 0, so the clock never runs backwards.
  const double target = clock_.nowMs() + std::max(0.0, ms);
  // Frame by frame, so that an exit stops the clock where it happened.
  while (!exitCode() && clock_.nowMs() < target) {
    // At 100 ms with target 130 and the next frame at 125, the steps are 25 and then 5.
    loop.advanceMs(std::min(target, loop.nextFrameMs()) - clock_.nowMs());
  }
}

}  // namespace runtime::driver
