/*
 * Drives a movie button with simulated pointer input and checks its clicks, look, sounds and
 * memory record. A fixture puts one button on a headless stage and turns short lists of steps into
 * pointer moves, presses and setting changes, while a click function counts. The same sequences
 * run for a button that shows its states by frames and for one that scales. Further tests cover
 * activation and deactivation, the default and replaced sounds, and a mobile platform, where
 * rolling over changes nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game_engine/callback/makeCallBack.h"
#include "game_engine/core/Globals.h"
#include "game_engine/core/Memory.h"
#include "game_engine/core/PlatformInfo.h"
#include "game_engine/item/MovieButton.h"
#include "game_engine/sound/SoundManager.h"
#include "runtime/display/Shape.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/media/RecordingAudioBackend.h"
#include "runtime/services/ServicesContext.h"
#include "tests/game_engine/ConsoleLines.h"

namespace game_engine::item {
namespace {

using runtime::geom::Point;

// Where the pointer goes: over the button's 100 x 60 box at (100, 100), or away from it.
constexpr Point INSIDE{150, 130};
// Away from the button but still within the 400 x 400 stage of the fixture.
constexpr Point OUTSIDE{350, 350};

// The order counts: the sequence test uses the value as an index into its tables of frames and
// scales.
enum class Look { NORMAL, ROLL, CLICK };
enum class Step { IN, OUT, DOWN, UP, DISABLE, ONE_TIME };

struct Sequence {
  const char* name;
  std::vector<Step> steps;
  int clicks;
  Look look;
};

// A button with its states in three frames, or in one frame and shown by scaling.
enum class States { BY_FRAMES, BY_SCALE };

// The click function captures this, so a fixture has to stay where it was built and must not be
// copied or moved while its button lives.
class ButtonFixture {
 public:
  explicit ButtonFixture(States states) {
    auto symbol = std::make_shared<runtime::display::ClipSymbol>();
    symbol->frameCount = states == States::BY_FRAMES ? 3 : 1;
    {
      // The button has to be made while this scope is open, as that is how it gets the symbol and
      // with it the number of frames. The block closes the scope before the box is made, which
      // therefore stays outside the symbol's timeline.
      runtime::display::MovieClip::TimelineScope scope(symbol, nullptr);
      button = entity::Entity::make<MovieButton>();
    }
    auto box = std::make_shared<runtime::display::Shape>();
    box->graphics().beginFill(0xF48FB1);
    box->graphics().drawRect(0, 0, 100, 60);
    box->graphics().endFill();
    button->addChild(box);
    button->setX(100);
    button->setY(100);
    button->set_click_function(callback::makeCallBack([this] { ++clicks; }));
    host.player().stage().addChild(button);
    // One frame passes with the button on the stage before the first step is applied.
    host.advanceFrames(1);
  }

  // Presses and releases happen at the place of the last IN or OUT, which is kept in at. A
  // sequence that presses without an earlier IN would thus press outside the button.
  void apply(Step step) {
    auto& input = host.player().input();
    switch (step) {
      case Step::IN:
        at = INSIDE;
        input.pointerMove(at);
        break;
      case Step::OUT:
        at = OUTSIDE;
        input.pointerMove(at);
        break;
      case Step::DOWN:
        input.pointerDown(at);
        break;
      case Step::UP:
        input.pointerUp(at);
        break;
      case Step::DISABLE:
        button->setEnabled(false);
        break;
      case Step::ONE_TIME:
        button->set_one_time(true);
        break;
    }
  }

  // Declared before the button, so it is built first and destroyed after the fixture has let go of
  // the button.
  runtime::driver::HeadlessHost host{400, 400};
  std::shared_ptr<MovieButton> button;
  Point at = OUTSIDE;
  int clicks = 0;
};

class ButtonClickRules : public ::testing::TestWithParam<std::tuple<States, Sequence>> {};

TEST_P(ButtonClickRules, PointerSequencesClickAndShowTheirLook) {
  const auto& [states, sequence] = GetParam();
  ButtonFixture fixture(states);
  for (Step step : sequence.steps) fixture.apply(step);
  EXPECT_EQ(fixture.clicks, sequence.clicks);
  const auto& button = *fixture.button;
  // By frames, the look is the current frame and the scale has to stay 1; by scale, both axes have
  // to carry the factor.
  if (states == States::BY_FRAMES) {
    const int frames[] = {IFButton::NORMAL_FRAME, IFButton::ROLL_FRAME, IFButton::CLICK_FRAME};
    EXPECT_EQ(button.currentFrame(), frames[static_cast<int>(sequence.look)]);
    EXPECT_DOUBLE_EQ(button.scaleX(), 1);
  } else {
    const double scales[] = {1, IFButton::ROLL_SCALE_FACTOR, IFButton::CLICK_SCALE_FACTOR};
    EXPECT_DOUBLE_EQ(button.scaleX(), scales[static_cast<int>(sequence.look)]);
    EXPECT_DOUBLE_EQ(button.scaleY(), scales[static_cast<int>(sequence.look)]);
  }
}

using S = Step;
// Two kinds of states times nine sequences give 18 tests. Leaving the button once with the pointer
// held down and coming back keeps the press, so the release clicks; leaving it twice loses the
// press, and the release inside only shows the roll-over look. In OneTime the first release clicks
// and disables the button, so the second press and the later roll-over leave it normal with one
// click.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonClickRules,
    ::testing::Combine(
        ::testing::Values(States::BY_FRAMES, States::BY_SCALE),
        ::testing::Values(
            Sequence{"RollOver", {S::IN}, 0, Look::ROLL},
            Sequence{"RollOverAndOff", {S::IN, S::OUT}, 0, Look::NORMAL},
            Sequence{"HeldDown", {S::IN, S::DOWN}, 0, Look::CLICK},
            Sequence{"DownAndUpInside", {S::IN, S::DOWN, S::UP}, 1, Look::ROLL},
            Sequence{"DownInsideUpOutside", {S::IN, S::DOWN, S::OUT, S::UP}, 0, Look::NORMAL},
            Sequence{"OutAndBackInOnce", {S::IN, S::DOWN, S::OUT, S::IN, S::UP}, 1, Look::ROLL},
            Sequence{"OutAndBackInTwice",
                     {S::IN, S::DOWN, S::OUT, S::IN, S::OUT, S::IN, S::UP},
                     0,
                     Look::ROLL},
            Sequence{"Disabled", {S::DISABLE, S::IN, S::DOWN, S::UP}, 0, Look::NORMAL},
            Sequence{"OneTime",
                     {S::ONE_TIME, S::IN, S::DOWN, S::UP, S::DOWN, S::UP, S::OUT, S::IN},
                     1,
                     Look::NORMAL})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == States::BY_FRAMES ? "Frames" : "Scale") +
             std::get<1>(info.param).name;
    });

TEST(Button, AOneTimeButtonStaysDisabledUntilEnabledAgain) {
  ButtonFixture fixture(States::BY_FRAMES);
  fixture.button->set_one_time(true);
  for (Step step : {S::IN, S::DOWN, S::UP}) fixture.apply(step);
  EXPECT_FALSE(fixture.button->enabled());
  EXPECT_FALSE(fixture.button->buttonMode());
  fixture.button->setEnabled(true);
  // The pointer is still inside from the first click, so it goes out first to make the next IN a
  // real roll-over.
  for (Step step : {S::OUT, S::IN, S::DOWN, S::UP}) fixture.apply(step);
  EXPECT_EQ(fixture.clicks, 2);
}

// The press moves to the click frame, whose script hides the box, so no release could reach the
// button any more. The click is therefore counted as soon as the refresh finds the button gone
// from under the pointer, and the release that follows must not count a second one.
TEST(Button, APressThatTakesTheButtonFromUnderThePointerIsAClick) {
  ButtonFixture fixture(States::BY_FRAMES);
  // The pressed look has nothing under the pointer: the box shows on the other frames only.
  auto* button = fixture.button.get();
  // The scripts hold a plain pointer: they are kept by the button, and a shared one would make it
  // keep itself alive.
  button->addFrameScript(IFButton::CLICK_FRAME,
                         [button] { button->getChildAt(0)->setVisible(false); });
  button->addFrameScript(IFButton::NORMAL_FRAME,
                         [button] { button->getChildAt(0)->setVisible(true); });
  fixture.apply(S::IN);
  fixture.apply(S::DOWN);
  EXPECT_EQ(fixture.clicks, 0);
  // The pointer stands still; what lies under it is looked at again.
  fixture.host.player().input().refresh();
  EXPECT_EQ(fixture.clicks, 1);
  fixture.apply(S::UP);
  EXPECT_EQ(fixture.clicks, 1);
}

// The record belongs to the button functionality and has its own id, apart from the item's.
// Activation writes the item's former values there and sets mouseChildren and
// aware_after_children_created to false; deactivation puts the stored true back into both.
TEST(Button, ActivationKeepsTheItemsPointerSettingsInItsMemoryRecordUntilDeactivation) {
  ButtonFixture fixture(States::BY_FRAMES);
  MovieButton& item = *fixture.button;
  const std::string id = item.button()->mem_id();
  ASSERT_EQ(id.size(), core::Memory::ID_SIZE);
  ASSERT_NE(id, item.mem_id());
  EXPECT_FALSE(item.mouseChildren());
  EXPECT_FALSE(item.aware_after_children_created());
  EXPECT_EQ(core::Memory::getValue(id, "mouseChildren"), runtime::value::Value(true));
  EXPECT_EQ(core::Memory::getValue(id, "aware_after_children_created"),
            runtime::value::Value(true));
  // Taken after the enabled flag was applied again, so the hand cursor is on.
  EXPECT_EQ(core::Memory::getValue(id, "button_mode"), runtime::value::Value(true));
  EXPECT_EQ(core::Memory::getValue(id, "mouseEnabled"), runtime::value::Value(true));

  item.button()->deActivate();
  EXPECT_TRUE(item.mouseChildren());
  EXPECT_TRUE(item.aware_after_children_created());
  // A full press and release while deactivated has to leave the count at 0. After activation the
  // pointer starts with OUT, because it was left inside by these steps.
  for (Step step : {S::IN, S::DOWN, S::UP}) fixture.apply(step);
  EXPECT_EQ(fixture.clicks, 0);
  item.button()->activate();
  for (Step step : {S::OUT, S::IN, S::DOWN, S::UP}) fixture.apply(step);
  EXPECT_EQ(fixture.clicks, 1);
}

// A functionality gets its record without being attached to an item. The temporary in the middle
// shows that two of them living at once have different ids.
TEST(Button, AFunctionalitysMemoryRecordGoesWithIt) {
  auto functionality = std::make_unique<IFButton>();
  const std::string id = functionality->mem_id();
  EXPECT_TRUE(core::Memory::has(id));
  EXPECT_NE(IFButton().mem_id(), id);
  functionality.reset();
  EXPECT_FALSE(core::Memory::has(id));
}

class ButtonSounds : public ::testing::Test {
 protected:
  // The host records what sounds.
  void SetUp() override {
    // The names Click and Hover are the ones the button plays by default; Chime is there to be
    // chosen instead. The manager is shared by the whole program, so TearDown empties it for the
    // next test.
    for (const char* name : {"Click", "Hover", "Chime"}) {
      manager.addSound(std::make_shared<runtime::media::Sound>(
          std::make_shared<const runtime::media::SoundData>(1000, 1, std::vector<std::int16_t>(50)),
          name));
    }
  }
  void TearDown() override { manager.reset(); }
  // Lists the names in the order in which the host's audio backend was told to play them.
  static std::vector<std::string> played(const ButtonFixture& fixture) {
    std::vector<std::string> names;
    for (const auto& entry :
         fixture.host.sound().entries(runtime::media::RecordingAudioBackend::Action::PLAY)) {
      names.push_back(entry.sound);
    }
    return names;
  }

  ButtonFixture fixture{States::BY_FRAMES};
  sound::SoundManager& manager = sound::SoundManager::singleton();
};

TEST_F(ButtonSounds, HoverOnRollOverAndTheClickSoundBeforeTheClickFunctions) {
  std::vector<std::string> order;
  // The list is taken inside the click function, so finding Click in it proves that the sound was
  // started before the function ran. The same list after OUT shows that leaving plays nothing.
  fixture.button->set_click_function(callback::makeCallBack([&] { order = played(fixture); }));
  for (Step step : {S::IN, S::DOWN, S::UP, S::OUT}) fixture.apply(step);
  EXPECT_EQ(order, (std::vector<std::string>{"Hover", "Click"}));
  EXPECT_EQ(played(fixture), (std::vector<std::string>{"Hover", "Click"}));
}

// A refused name leaves the former sound in place: the click sound still changes to Chime
// afterwards, and the hover sound stays Hover.
TEST_F(ButtonSounds, OnlyRegisteredSoundsAreTaken) {
  ConsoleLines console;
  fixture.button->button()->set_click_sound("Missing");
  fixture.button->button()->set_hover_sound("Gone");
  fixture.button->button()->set_click_sound("Chime");
  EXPECT_EQ(fixture.button->button()->click_sound(), "Chime");
  EXPECT_EQ(fixture.button->button()->hover_sound(), "Hover");
  EXPECT_EQ(console.lines,
            (std::vector<std::string>{
                "[BaseButton] Warning: Attempted to set unregistered sound Missing as click sound",
                "[MovieButton] Warning: Attempted to set unregistered sound Gone as hover sound"}));
}

TEST(ButtonOnMobile, NoRollOverLookAndStaysAware) {
  auto serviceContext = runtime::services::ServicesContext::fresh();
  // The platform is registered before the fixture makes its button, and the inner block ends the
  // fixture while the fresh services are still there.
  auto platform = std::make_shared<core::PlatformInfo>();
  platform->setPlatform(core::PlatformInfo::PLATFORM_MOBILE);
  core::Globals::addObject(runtime::value::Value(platform), core::Globals::PLATFORM_INFO, true);
  {
    ButtonFixture fixture(States::BY_SCALE);
    EXPECT_TRUE(fixture.button->aware());
    fixture.apply(S::IN);
    EXPECT_DOUBLE_EQ(fixture.button->scaleX(), 1);
    fixture.apply(S::DOWN);
    EXPECT_DOUBLE_EQ(fixture.button->scaleX(), IFButton::CLICK_SCALE_FACTOR);
    // The pointer is still over the button after this release, yet the scale returns to 1 and not
    // to the roll-over factor.
    fixture.apply(S::UP);
    EXPECT_EQ(fixture.clicks, 1);
    EXPECT_DOUBLE_EQ(fixture.button->scaleX(), 1);
  }
}

}  // namespace
}  // namespace game_engine::item
