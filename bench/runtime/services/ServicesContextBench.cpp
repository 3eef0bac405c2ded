#include <benchmark/benchmark.h>

#include "runtime/services/ServicesContext.h"

namespace {

struct Counter {
  int value = 0;
};

Counter& staticCounter() {
  static Counter counter;
  return counter;
}

// A service's state reached through the context in effect, as every facade reaches it.
void stateThroughTheContext(benchmark::State& state) {
  for (auto _ : state) {
    ++runtime::services::ServicesContext::state<Counter>().value;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(stateThroughTheContext);

// The same state as a function's static, the form the context replaced.
void stateAsAStatic(benchmark::State& state) {
  for (auto _ : state) {
    ++staticCounter().value;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(stateAsAStatic);

// A test's fresh context: made, its state made on first use, torn down.
void freshContext(benchmark::State& state) {
  for (auto _ : state) {
    auto context = runtime::services::ServicesContext::fresh();
    benchmark::DoNotOptimize(++context->slot<Counter>().value);
  }
}
BENCHMARK(freshContext);

}  // namespace
