/*
 * Pins down when an entity runs its hooks and callbacks as it is created, destroyed, delayed or
 * made unaware. A probe writes every hook it reaches into a log with the current frame number.
 * Each scenario is a list of steps, which the test carries out one by one before it compares the
 * whole log, so a missing, extra or misplaced call fails. A separate test follows listeners tied
 * to an entity, up to its destruction and past the end of their source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_engine/entity/Entity.h"
#include "runtime/driver/HeadlessHost.h"

namespace game_engine::entity {
namespace {

using runtime::value::Value;

// Writes each hook it reaches, with the frame it was reached in, into a shared log.
class Probe : public Entity {
 public:
  // Both arguments are kept as references, so the log and the counter must outlive the probe. The
  // fixture owns them and the test body owns the probe, which keeps that order.
  explicit Probe(std::vector<std::string>& log, const int& frame) : log_(log), frame_(frame) {}

  void note(const std::string& what) { log_.push_back(what + "@" + std::to_string(frame_)); }
  // The function holds a plain pointer to the probe and may be called only while the probe exists.
  Value noting(const std::string& what) {
    return Value(Value::Function([this, what](const std::vector<Value>&) {
      note(what);
      return Value();
    }));
  }

 protected:
  // This and initChildren() run inside make(), once the object is fully constructed. A virtual
  // call from the base constructor would not reach these overrides.
  void setDefaults() override { note("setDefaults"); }
  void initChildren() override { note("initChildren"); }
  void create() override { note("create"); }
  void childrenCreated() override { note("childrenCreated"); }
  void destroy() override { note("destroy"); }

 private:
  std::vector<std::string>& log_;
  const int& frame_;
};

// A step of a scenario: a frame event, or something done to the probe between frames.
enum class Step {
  FRAME,
  ADD,
  REMOVE,
  UNAWARE,
  AWARE,
  DELAY_3,
  DELAY_1_INSIDE,
  AFTER_CREATE,
  AWARE_AFTER_DESTROY
};

struct Scenario {
  // Becomes part of the test's name, so it must be unique and consist of letters, digits or
  // underscores.
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> log;  // after the construction's setDefaults@0, initChildren@0
};

class EntityLifeCycle : public ::testing::TestWithParam<Scenario> {
 protected:
  runtime::driver::HeadlessHost host{100, 100};
  std::vector<std::string> log;
  // Counts the frames advanced so far. The probe reads it through its reference, so each note gets
  // the value at that moment.
  int frame = 0;
};

TEST_P(EntityLifeCycle, HooksAndCallbacksRunInTheirOrder) {
  const Scenario& scenario = GetParam();
  auto probe = Entity::make<Probe>(log, frame);
  for (Step step : scenario.steps) {
    switch (step) {
      case Step::FRAME:
        // Raised before the frame runs, so what happens in the first frame is noted as @1.
        ++frame;
        host.advanceFrames(1);
        break;
      case Step::ADD:
        // Before the first frame, adding leaves creation to that frame (create@1). After five
        // frames the hooks run inside this call, hence create@5 and not create@6.
        host.player().stage().addChild(probe);
        break;
      case Step::REMOVE:
        // The probe is destroyed within this call, so destroy carries the number of the frame
        // already passed.
        host.player().stage().removeChild(probe.get());
        break;
      case Step::UNAWARE:
        // Also throws away pending delays. A delay of three given at frame 0 and dropped after
        // frame 1 never runs, even though awareness returns and three more frames follow.
        probe->setAware(false);
        break;
      case Step::AWARE:
        probe->setAware(true);
        break;
      case Step::DELAY_3:
        // The delay counts frames whether or not the probe is on the stage: its scenario never
        // adds it, and the callback still runs at frame 3.
        probe->addCB(Entity::CB_TYPE_DELAY_FRAMES, probe->noting("delay3"), 3);
        break;
      case Step::DELAY_1_INSIDE: {
        // A plain pointer, because a shared one inside a callback the probe keeps would make the
        // probe hold itself alive.
        Probe* raw = probe.get();
        probe->addCB(Entity::CB_TYPE_DELAY_FRAMES,
                     Value(Value::Function([raw](const std::vector<Value>&) {
                       raw->note("outer");
                       // Added while the delays of this frame are being run. It must wait for the
                       // next one, so "inner" comes at frame 2 and not at 1.
                       raw->addCB(Entity::CB_TYPE_DELAY_FRAMES, raw->noting("inner"), 1);
                       return Value();
                     })),
                     1);
        break;
      }
      case Step::AFTER_CREATE:
        // Given before creation, the callback is kept and runs at each creation, between create
        // and childrenCreated. Given afterwards, it runs at once and is not repeated.
        probe->addCB(Entity::CB_TYPE_AFTER_CREATE, probe->noting("afterCreate"));
        break;
      case Step::AWARE_AFTER_DESTROY:
        // Without this a destroyed probe stays destroyed, even when it is put on the stage again.
        probe->set_aware_after_destroy(true);
        break;
    }
  }
  std::vector<std::string> expected = {"setDefaults@0", "initChildren@0"};
  expected.insert(expected.end(), scenario.log.begin(), scenario.log.end());
  EXPECT_EQ(log, expected);
}

using S = Step;
// The numbers show which step caused a hook. In the scenario created again, the second ADD comes
// while the counter is 1, yet the log says create@2: a new creation waits for a frame, unlike a
// first one after five frames. Turning awareness back on waits as well, so the probe that became
// aware after two frames is created at 3. Several scenarios end with a spare frame, to show that
// nothing runs twice.
INSTANTIATE_TEST_SUITE_P(
    Orderings, EntityLifeCycle,
    ::testing::Values(
        Scenario{"OnTheStageAtTheFirstFrame",
                 {S::ADD, S::AFTER_CREATE, S::FRAME, S::FRAME},
                 {"create@1", "afterCreate@1", "childrenCreated@1"}},
        Scenario{"AddedFiveFramesLater",
                 {S::FRAME, S::FRAME, S::FRAME, S::FRAME, S::FRAME, S::ADD, S::FRAME},
                 {"create@5", "childrenCreated@5"}},
        Scenario{"RemovedIsDestroyedAndStaysSo",
                 {S::ADD, S::FRAME, S::REMOVE, S::FRAME, S::ADD, S::FRAME, S::FRAME},
                 {"create@1", "childrenCreated@1", "destroy@1"}},
        Scenario{"AwareAfterDestroyIsCreatedAgainAtTheNextFrame",
                 {S::AWARE_AFTER_DESTROY, S::ADD, S::FRAME, S::REMOVE, S::ADD, S::FRAME, S::FRAME},
                 {"create@1", "childrenCreated@1", "destroy@1", "create@2", "childrenCreated@2"}},
        Scenario{"AfterCreateBeforeCreationRunsAtEveryCreation",
                 {S::AWARE_AFTER_DESTROY, S::AFTER_CREATE, S::ADD, S::FRAME, S::REMOVE, S::ADD,
                  S::FRAME},
                 {"create@1", "afterCreate@1", "childrenCreated@1", "destroy@1", "create@2",
                  "afterCreate@2", "childrenCreated@2"}},
        Scenario{"AfterCreateAfterCreationRunsOnceAtOnce",
                 {S::AWARE_AFTER_DESTROY, S::ADD, S::FRAME, S::AFTER_CREATE, S::REMOVE, S::ADD,
                  S::FRAME},
                 {"create@1", "childrenCreated@1", "afterCreate@1", "destroy@1", "create@2",
                  "childrenCreated@2"}},
        Scenario{"DelayOfThreeBeforeTheFirstFrameRunsAtTheThird",
                 {S::DELAY_3, S::FRAME, S::FRAME, S::FRAME, S::FRAME},
                 {"delay3@3"}},
        Scenario{"DelayOfOneInsideADelayedCallbackRunsAtTheNextFrame",
                 {S::DELAY_1_INSIDE, S::FRAME, S::FRAME, S::FRAME},
                 {"outer@1", "inner@2"}},
        Scenario{"UnawareBeforeCreationThenAwareOnTheStage",
                 {S::UNAWARE, S::ADD, S::FRAME, S::FRAME, S::AWARE, S::FRAME},
                 {"create@3", "childrenCreated@3"}},
        Scenario{"UnawareDropsPendingDelays",
                 {S::DELAY_3, S::FRAME, S::UNAWARE, S::AWARE, S::FRAME, S::FRAME, S::FRAME},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackedListeners, LastUntilDestructionAndCountTheirCalls) {
  runtime::driver::HeadlessHost host(100, 100);
  auto entity = Entity::make<Entity>();
  auto source = std::make_shared<runtime::events::EventDispatcher>();
  std::vector<std::string> heard;
  entity->listenWhileVisible(source.get(), "ping",
                             [&](runtime::events::Event&) { heard.push_back("always"); });
  entity->listenOnceWhileVisible(source.get(), "ping",
                                 [&](runtime::events::Event&) { heard.push_back("once"); });
  entity->listenNTimesWhileVisible(2, source.get(), "ping", [&](runtime::events::Event&, int i) {
    heard.push_back("n" + std::to_string(i));
  });
  // Only where nothing listens for the type yet.
  EXPECT_EQ(entity->listenWhileVisibleEx(source.get(), "ping", [](runtime::events::Event&) {}),
            nullptr);
  for (int i = 0; i < 3; ++i) source->dispatchEvent(runtime::events::Event("ping"));
  // The first ping reaches all three listeners in the order they were added. The second reaches
  // "always" and the counted one, now with index 1, and the third finds just "always".
  EXPECT_EQ(heard, (std::vector<std::string>{"always", "once", "n0", "always", "n1", "always"}));

  // The entity has to be created first, since it is the destruction of a created entity that takes
  // its listeners off the source.
  host.player().stage().addChild(entity);
  host.advanceFrames(1);
  ASSERT_TRUE(entity->created());
  host.player().stage().removeChild(entity.get());
  EXPECT_FALSE(source->hasEventListener("ping"));
  // A source that has gone meanwhile leaves nothing behind.
  auto shortLived = std::make_shared<runtime::events::EventDispatcher>();
  entity->listenWhileVisible(shortLived.get(), "ping", [](runtime::events::Event&) {});
  shortLived.reset();
  // The entity was handed a plain pointer to a source that no longer exists, so this call has to
  // get by without touching it.
  entity->removeAllListeners();
}

}  // namespace
}  // namespace game_engine::entity
