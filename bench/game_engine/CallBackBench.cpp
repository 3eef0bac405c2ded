/*
 * Times one dispatch of a single callback type, on a manager filled before the loop so that
 * registration is not measured.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "game_engine/callback/CallBackManager.h"
#include "game_engine/callback/makeCallBack.h"

namespace {

using runtime::value::Value;

// One call of a type holding `count` callbacks, each taking the one argument.
void dispatchCallBacks(benchmark::State& state) {
  game_engine::callback::CallBackManager manager({"CB_TYPE_CLICK"});
  // Every callback holds this by reference, so it has to outlive the last call.
  long calls = 0;
  for (long i = 0; i < state.range(0); ++i) {
    manager.addCB("CB_TYPE_CLICK", game_engine::callback::makeCallBack(
                                       [&calls](const std::vector<Value>&) { ++calls; }));
  }
  // Built once, so its allocation stays out of the timing.
  const std::vector<Value> arguments{Value("button")};
  for (auto _ : state) benchmark::DoNotOptimize(manager.call("CB_TYPE_CLICK", arguments));
  state.counters["callbacks"] = static_cast<double>(state.range(0));
}
BENCHMARK(dispatchCallBacks)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
