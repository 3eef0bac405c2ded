#include <benchmark/benchmark.h>

#include <memory>

#include "game_engine/entity/Entity.h"
#include "game_engine/item/MovieButton.h"
#include "game_engine/unit/Unit.h"
#include "runtime/display/Shape.h"
#include "runtime/driver/HeadlessHost.h"

namespace {

using game_engine::entity::Entity;

constexpr int ENTITIES = 200;

// A screen of 200 entities, each a small drawn clip, with buttons one in ten of them: what a
// busy engine screen holds. Buttons go to sleep after their creation, plain entities stay aware.
class BusyUnit : public game_engine::unit::Unit {
 public:
  explicit BusyUnit(bool withButtons) : withButtons_(withButtons) {}

 protected:
  void initChildren() override {
    for (int i = 0; i < ENTITIES; ++i) {
      std::shared_ptr<Entity> entity = withButtons_ && i % 10 == 0
                                           ? Entity::make<game_engine::item::MovieButton>()
                                           : Entity::make<Entity>();
      auto dot = std::make_shared<runtime::display::Shape>();
      dot->graphics().beginFill(0xF48FB1);
      dot->graphics().drawCircle(0, 0, 8);
      dot->graphics().endFill();
      entity->addChild(dot);
      entity->setX(20 + (i % 20) * 38);
      entity->setY(80 + (i / 20) * 50);
      addChild(entity);
    }
  }

 private:
  bool withButtons_;
};

// From making the unit and its 200 entities to the end of the first frame they are on the
// stage: construction, creation, the children-created steps and the first render.
void unitCreationToFirstFrame(benchmark::State& state) {
  runtime::driver::HeadlessHost host(800, 600);
  auto& stage = host.player().stage();
  for (auto _ : state) {
    auto unit = Entity::make<BusyUnit>(true);
    stage.addChild(unit);
    host.advanceFrames(1);
    benchmark::DoNotOptimize(unit->created());
    state.PauseTiming();
    stage.removeChild(unit.get());
    unit.reset();
    host.advanceFrames(1);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * ENTITIES);
}
BENCHMARK(unitCreationToFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of a created unit whose 200 entities all stay aware: each runs its delay dispatcher
// and its frame-change watch.
void frameWithEveryEntityAware(benchmark::State& state) {
  runtime::driver::HeadlessHost host(800, 600);
  auto unit = Entity::make<BusyUnit>(false);
  host.player().stage().addChild(unit);
  host.advanceFrames(2);
  int aware = 0;
  for (const auto& child : unit->children()) {
    if (auto entity = std::dynamic_pointer_cast<Entity>(child)) aware += entity->aware() ? 1 : 0;
  }
  if (aware != ENTITIES) state.SkipWithError("the entities did not stay aware");
  for (auto _ : state) host.advanceFrames(1);
  state.SetItemsProcessed(state.iterations() * aware);
}
BENCHMARK(frameWithEveryEntityAware)->Unit(benchmark::kMicrosecond);

}  // namespace
