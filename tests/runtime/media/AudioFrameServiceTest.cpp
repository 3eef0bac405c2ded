#include <gtest/gtest.h>

#include <climits>

#include "runtime/media/AudioEngine.h"
#include "runtime/media/RecordingAudioBackend.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"

namespace runtime::media {
namespace {

// The engine as the hosts run it: time from the frame loop's clock, completion as a per-frame
// service.
TEST(AudioFrameServiceTest, SoundsFollowTheManualClockOfTheFrameLoop) {
  system::Clock clock(system::Clock::Kind::MANUAL);
  system::FrameLoop loop(clock);
  loop.setFrameRate(60);
  const auto recording = std::make_shared<RecordingAudioBackend>();
  const auto engine = std::make_shared<AudioEngine>(recording);
  engine->setTimeSource([&clock] { return clock.nowMs(); });
  loop.addService([engine](double nowMs) { engine->pump(nowMs); });
  AudioEngine::setCurrent(engine);

  const auto click = std::make_shared<Sound>(
      std::make_shared<const SoundData>(1000, 1, std::vector<std::int16_t>(80)), "clk");
  std::shared_ptr<SoundChannel> channel;
  double completedAt = -1;
  loop.timers().setTimeout(1, [&] {
    channel = click->play(0, 0, {0.3, 0});
    channel->addEventListener(SoundChannel::SOUND_COMPLETE,
                              [&](events::Event&) { completedAt = clock.nowMs(); });
  });
  loop.advanceMs(50);
  ASSERT_TRUE(channel);
  EXPECT_DOUBLE_EQ(recording->entries().front().timeMs, 1);  // the timer's own time
  EXPECT_DOUBLE_EQ(channel->position(), 49);
  loop.advanceMs(50);
  // Ends at 81 ms, completes on the first frame after: frame 5 at 83.3 ms.
  EXPECT_NEAR(completedAt, 1000.0 * 5 / 60, 1e-9);
  EXPECT_EQ(recording->entries(RecordingAudioBackend::Action::COMPLETE).size(), 1u);
  AudioEngine::setCurrent(nullptr);
}

}  // namespace
}  // namespace runtime::media
