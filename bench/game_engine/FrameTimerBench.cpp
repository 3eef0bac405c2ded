#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game_engine/callback/makeCallBack.h"
#include "game_engine/entity/Entity.h"
#include "game_engine/time/FrameTimer.h"
#include "runtime/display/Stage.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"

namespace {

using game_engine::entity::Entity;

// One frame of the loop with `count` entities on the stage at 30 frames per second, each with
// its timer running a periodic call every half second; the entities' own per-frame machinery is
// off (as it is after an animation's creation), so the frame is the timers' work: a step each,
// a tick every third frame.
void advanceActiveTimers(benchmark::State& state) {
  runtime::system::Clock clock(runtime::system::Clock::Kind::MANUAL);
  runtime::system::FrameLoop loop(clock);
  loop.makeCurrent();
  loop.setFrameRate(30);
  auto stage = std::make_shared<runtime::display::Stage>(800, 600);
  stage->setFrameRate(30);
  long calls = 0;
  const auto call = game_engine::callback::makeCallBack([&calls] { ++calls; });
  std::vector<std::shared_ptr<Entity>> entities;
  for (long i = 0; i < state.range(0); ++i) {
    auto entity = Entity::make<Entity>();
    stage->addChild(entity);
    entities.push_back(entity);
  }
  loop.advanceFrames(1);
  for (const auto& entity : entities) {
    entity->setAware(false);
    entity->timer().periodicCall(call, 0.5, true);
  }
  for (auto _ : state) loop.tick();
  benchmark::DoNotOptimize(calls);
  state.counters["timers"] = static_cast<double>(state.range(0));
}
BENCHMARK(advanceActiveTimers)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
