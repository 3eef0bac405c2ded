#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/MouseEvent.h"

namespace {

using runtime::events::Event;
using runtime::events::EventDispatcher;
using runtime::events::MouseEvent;

struct Node : EventDispatcher {
  std::shared_ptr<Node> parent;
  EventDispatcher* eventParent() const override { return parent.get(); }
};

// A chain of `depth` nodes; every node has a capture and a bubble listener for
// clicks (the leaf's capture listener does not run, as at any target).
std::vector<std::shared_ptr<Node>> chain(int depth, long& calls) {
  std::vector<std::shared_ptr<Node>> nodes;
  for (int i = 0; i < depth; ++i) {
    auto node = std::make_shared<Node>();
    if (!nodes.empty()) node->parent = nodes.back();
    node->addEventListener(
        MouseEvent::CLICK, [&calls](Event&) { ++calls; }, true);
    node->addEventListener(
        MouseEvent::CLICK, [&calls](Event&) { ++calls; }, false);
    nodes.push_back(node);
  }
  return nodes;
}

void dispatchThroughTree(benchmark::State& state) {
  long calls = 0;
  auto nodes = chain(static_cast<int>(state.range(0)), calls);
  const auto& leaf = nodes.back();
  for (auto _ : state) {
    MouseEvent click(MouseEvent::CLICK);
    leaf->dispatchEvent(click);
  }
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations());
  state.counters["listenerCalls"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(dispatchThroughTree)->Arg(10);

// The same through display objects under a stage, as the input router sends clicks.
void dispatchThroughDisplayTree(benchmark::State& state) {
  long calls = 0;
  auto stage = std::make_shared<runtime::display::Stage>(800, 600);
  std::shared_ptr<runtime::display::DisplayObjectContainer> parent = stage;
  for (int i = 1; i < 10; ++i) {
    auto sprite = std::make_shared<runtime::display::Sprite>();
    parent->addChild(sprite);
    parent = sprite;
  }
  for (auto* node = static_cast<runtime::display::DisplayObject*>(parent.get()); node;
       node = node->parent()) {
    node->addEventListener(
        MouseEvent::CLICK, [&calls](Event&) { ++calls; }, true);
    node->addEventListener(
        MouseEvent::CLICK, [&calls](Event&) { ++calls; }, false);
  }
  for (auto _ : state) {
    MouseEvent click(MouseEvent::CLICK);
    parent->dispatchEvent(click);
  }
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(dispatchThroughDisplayTree);

// The same path with no listener for the type: events nobody listens for.
void dispatchUnheard(benchmark::State& state) {
  long calls = 0;
  auto nodes = chain(10, calls);
  for (auto _ : state) nodes.back()->dispatchEvent(Event("unheard", true));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(dispatchUnheard);

}  // namespace
