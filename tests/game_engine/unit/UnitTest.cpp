/*
 * Drives a unit on a headless stage through its life: made, put under a controller, created on a
 * frame, released by a transition, then left by a button or a direct call. The fixture joins the
 * steps: place() runs the creating frame, transitionDone() sends the controller's event, tap()
 * plays a mouse click, and done gathers the parameters of the done events that reach the
 * controller. The order matters, since buttons stay off until both the creation and the transition
 * have happened. Further tests cover the screen stack and the per-screen data store, which need no
 * stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_engine/entity/Body.h"
#include "game_engine/item/BackButton.h"
#include "game_engine/item/LogoButton.h"
#include "game_engine/item/NextButton.h"
#include "game_engine/unit/GameEvent.h"
#include "game_engine/unit/GameEventTransitionParameter.h"
#include "game_engine/unit/GameEventUnitDoneParameter.h"
#include "game_engine/unit/GameState.h"
#include "game_engine/unit/Unit.h"
#include "runtime/display/Shape.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"
#include "tests/game_engine/ConsoleLines.h"

namespace game_engine::unit {
namespace {

using runtime::events::Event;

// The filled 80 by 80 square gives the button an area the pointer can hit. With y fixed at 100,
// its centre is at (x + 40, 140), the point tap() presses, so the size and y must change together
// with tap().
template <class T>
std::shared_ptr<T> buttonAt(const std::string& name, double x) {
  auto button = entity::Entity::make<T>();
  button->setName(name);
  auto box = std::make_shared<runtime::display::Shape>();
  box->graphics().beginFill(0x9B7BD6);
  box->graphics().drawRect(0, 0, 80, 80);
  box->graphics().endFill();
  button->addChild(box);
  button->setX(x);
  button->setY(100);
  return button;
}

// A screen with a next button at x 100, a back button at x 300 and a logo at x 500.
class TestUnit : public Unit {
 public:
  // Counts the call before the base class can refuse it, so a second call for one click shows in
  // backs even when no second event goes out.
  void goBack(unsigned count = 1, const std::string& transition = "") override {
    ++backs;
    Unit::goBack(count, transition);
  }
  int backs = 0;

 protected:
  // Has already run when make() returns: a test below takes the back button out of a unit it has
  // just made.
  void initChildren() override {
    addChild(buttonAt<item::NextButton>(NEXT_BUTTON, 100));
    addChild(buttonAt<item::BackButton>(BACK_BUTTON, 300));
    addChild(buttonAt<item::LogoButton>(LOGO_NAME, 500));
  }
};

class UnitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host.player().stage().addChild(controller);
    // Listens on the controller rather than on the unit, so done holds what a unit's parent gets
    // to see. Parameters of another type would be recorded as null by the cast.
    controller->addEventListener(GameEvent::UNIT_DONE, [this](Event& event) {
      done.push_back(std::dynamic_pointer_cast<const GameEventUnitDoneParameter>(
          static_cast<GameEvent&>(event).params));
    });
  }
  // The frame is what creates the unit. Adding it to the controller is not enough for a transition
  // event to take effect.
  void place() {
    controller->addChild(unit);
    host.advanceFrames(1);
  }
  // Sent on the controller, not on the unit, which has to pick it up from its parent.
  void transitionDone() {
    controller->dispatchEvent(GameEvent(
        GameEvent::TRANSITION,
        std::make_shared<GameEventTransitionParameter>(GameEventTransitionParameter::TYPE_DONE)));
  }
  // Takes the left edge of a button, not the point itself: tap(300) moves to, presses and releases
  // at (340, 140), the middle of the back button.
  void tap(double x) {
    host.player().input().pointerMove({x + 40, 140});
    host.player().input().pointerDown({x + 40, 140});
    host.player().input().pointerUp({x + 40, 140});
  }
  // Gives null when the unit has no such child or the child is no button, and the tests use the
  // result unchecked.
  std::shared_ptr<item::BaseButton> button(const char* name) {
    return std::dynamic_pointer_cast<item::BaseButton>(unit->getChildByName(name));
  }

  // Members are built in this order and destroyed in reverse, so the host is there before the
  // entities are made and goes last.
  runtime::driver::HeadlessHost host{800, 600};
  std::shared_ptr<entity::Entity> controller = entity::Entity::make<entity::Entity>();
  std::shared_ptr<TestUnit> unit = entity::Entity::make<TestUnit>();
  std::vector<std::shared_ptr<const GameEventUnitDoneParameter>> done;
};

TEST_F(UnitFixture, ButtonsWaitForTheTransitionThenNextIsDoneOnce) {
  unit->next_frame = "garden";
  unit->transition = "veil";
  place();
  EXPECT_FALSE(button(Unit::NEXT_BUTTON)->enabled());
  // Lands on the button while it is still off, so no done event may come of it.
  tap(100);
  EXPECT_TRUE(done.empty());
  transitionDone();
  EXPECT_TRUE(unit->transition_done());
  EXPECT_TRUE(button(Unit::NEXT_BUTTON)->enabled());
  tap(100);
  tap(100);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]->type, GameEventUnitDoneParameter::TYPE_NEXT);
  EXPECT_EQ(done[0]->next_frame, "garden");
  EXPECT_EQ(done[0]->transition, "veil");
  EXPECT_TRUE(unit->outgoing_lock());
  // Done for good: every button off, and nothing more goes out.
  EXPECT_FALSE(button(Unit::BACK_BUTTON)->enabled());
  // Called directly, past the disabled buttons, to show that the unit itself refuses to leave
  // twice.
  unit->goBack();
  EXPECT_EQ(done.size(), 1u);
}

TEST_F(UnitFixture, ATransitionBeforeCreationEnablesTheButtonsAtCreation) {
  // A child the unit gains before it has a parent does not take the unit's wait for one.
  unit->addChild(std::make_shared<runtime::display::Shape>());
  // Not place(), because the transition has to arrive before the first frame. It is remembered and
  // takes effect when that frame creates the unit.
  controller->addChild(unit);
  transitionDone();
  EXPECT_FALSE(unit->transition_done());
  host.advanceFrames(1);
  EXPECT_TRUE(unit->transition_done());
  EXPECT_TRUE(button(Unit::BACK_BUTTON)->enabled());
  tap(300);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]->type, GameEventUnitDoneParameter::TYPE_BACK);
  EXPECT_EQ(done[0]->count, 1u);
}

TEST_F(UnitFixture, TheBackButtonGoesBackOncePerClickByNameAndAsASmartButton) {
  // Present at the unit's construction, the button gets clickBack by its name and again from
  // the unit as a smart button; added later, only from the unit.
  for (const bool addedLater : {false, true}) {
    SCOPED_TRACE(addedLater ? "added later" : "present at construction");
    done.clear();
    auto fresh = entity::Entity::make<TestUnit>();
    if (addedLater) {
      // Removing the button made with the unit and adding another under the same name leaves just
      // the one that came after construction.
      fresh->removeChild(fresh->getChildByName(Unit::BACK_BUTTON).get());
      fresh->addChild(buttonAt<item::BackButton>(Unit::BACK_BUTTON, 300));
    }
    controller->addChild(fresh);
    host.advanceFrames(1);
    transitionDone();
    tap(300);
    // done alone would not reveal a double call, as the unit sends one event and then locks. backs
    // would be 2.
    EXPECT_EQ(fresh->backs, 1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]->type, GameEventUnitDoneParameter::TYPE_BACK);
    // Clears the place for the next pass, whose unit has its back button at the same spot.
    controller->removeChild(fresh.get());
  }
}

TEST_F(UnitFixture, DoneEventsNameTheUnitsOwnScreenAndTransition) {
  struct Case {
    std::function<void(Unit&)> leave;
    const char* type;
    const char* next;
    const char* transition;
    unsigned count;
  };
  // Each row leaves a new unit whose next screen is "finale" and whose transition is "fade". An
  // empty or omitted argument falls back to these, a given one wins, and going back 0 screens is
  // sent as 1. No frame or transition comes first, so direct calls do not wait as the buttons do.
  const Case cases[] = {
      {[](Unit& u) { u.goBack(0); }, GameEventUnitDoneParameter::TYPE_BACK, "", "fade", 1},
      {[](Unit& u) { u.goBack(3, "curtain"); }, GameEventUnitDoneParameter::TYPE_BACK, "",
       "curtain", 3},
      {[](Unit& u) { u.goNext(); }, GameEventUnitDoneParameter::TYPE_NEXT, "finale", "fade", 0},
      {[](Unit& u) { u.goNext("title", "curtain"); }, GameEventUnitDoneParameter::TYPE_NEXT,
       "title", "curtain", 0},
      // The controller's timeline has no label here: the unit's next screen stands in.
      {[](Unit& u) { u.goReplay(); }, GameEventUnitDoneParameter::TYPE_NEXT, "finale", "fade", 0},
  };
  for (const auto& c : cases) {
    done.clear();
    auto fresh = entity::Entity::make<TestUnit>();
    fresh->next_frame = "finale";
    fresh->transition = "fade";
    controller->addChild(fresh);
    c.leave(*fresh);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]->type, c.type);
    EXPECT_EQ(done[0]->next_frame, c.next);
    EXPECT_EQ(done[0]->transition, c.transition);
    EXPECT_EQ(done[0]->count, c.count);
    controller->removeChild(fresh.get());
  }
}

TEST_F(UnitFixture, TheLogoWithoutALinkServiceLogsTheClick) {
  place();
  transitionDone();
  // Made after the set-up steps, so that it collects just what the tap writes.
  ConsoleLines console;
  tap(500);
  EXPECT_EQ(console.lines,
            std::vector<std::string>{"[LinkService] Warning: Outgoing link attempted while no link "
                                     "service is set"});
  // Unlike next and back, the logo does not finish the unit, so it stays clickable.
  EXPECT_TRUE(button(Unit::LOGO_NAME)->enabled());
}

TEST(UnitDeathTest, ASmartButtonOutsideAUnitEndsTheProgram) {
  // The threadsafe style runs the statement in a newly started copy of the test program, so the
  // exit does not end the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        runtime::system::Clock clock(runtime::system::Clock::Kind::MANUAL);
        runtime::system::FrameLoop loop(clock);
        loop.makeCurrent();
        auto stage = std::make_shared<runtime::display::Stage>(200, 200);
        stage->addChild(buttonAt<item::NextButton>("next_button", 0));
        loop.advanceMs(1000);
      },
      ::testing::ExitedWithCode(1), "has an invalid location");
}

TEST(GameStateStack, StepsForwardOnceAndBackNoFurtherThanTheFirst) {
  auto state = std::make_shared<GameState>("title");
  state->stepForward("story");
  // Repeating the current screen adds no second entry.
  state->stepForward("story");
  state->stepForward("finale");
  EXPECT_EQ(state->stack(), (std::vector<std::string>{"title", "story", "finale"}));
  // A step of 0 gives the current screen. Five steps are more than the stack holds, so they stop
  // at "title", which is never removed here.
  EXPECT_EQ(state->stepBack(0), "finale");
  EXPECT_EQ(state->stepBack(5), "title");
  EXPECT_EQ(state->stack(), std::vector<std::string>{"title"});
}

TEST(GameStateStore, KeepsATrueValueUnlessOverwritingAndBodiesApart) {
  auto state = std::make_shared<GameState>("title");
  auto data = state->getGameData();
  data->store("stars", 5);
  // With false as the last argument a stored 5 stays 5, while a stored 0 counts as unset and gives
  // way to 3 below.
  data->store("stars", 7, false);
  data->store("lives", 0);
  data->store("lives", 3, false);
  EXPECT_EQ(data->getData("stars"), runtime::value::Value(5));
  EXPECT_EQ(data->getData("lives"), runtime::value::Value(3));
  auto body = entity::Entity::make<entity::Body>();
  data->store("doll", body);
  EXPECT_EQ(data->getBody("doll"), body);
  EXPECT_TRUE(data->getData("doll").isNone());
  // The second argument names the screen to read from, so the data of "story" reaches the value
  // stored for "title".
  EXPECT_EQ(state->getGameData("story")->getData("stars", "title"), runtime::value::Value(5));
  EXPECT_EQ(state->getGameData(), data);
}

}  // namespace
}  // namespace game_engine::unit
