/*
 * Runs the demo's screens as labelled frames of one stopped timeline. A unit's done event steps
 * the game state and puts the next screen in pendingScreen_, then starts a transition clip; the
 * frame scripts that construct has put on the clip show that screen while it is closed and end the
 * change at its last frame. transition_ is set for that time, and further done events are dropped
 * while it is. Without such a clip the switch and the announcement follow at once. Keys go to the
 * dancer of the unit now shown, or open the exit question.
 */
#include "engine_demo/EngineDemoGame.h"

#include "engine_demo/Dancer.h"
#include "game_engine/core/Globals.h"
#include "game_engine/unit/GameData.h"
#include "game_engine/unit/GameEvent.h"
#include "game_engine/unit/GameEventTransitionParameter.h"
#include "game_engine/unit/GameEventUnitDoneParameter.h"
#include "game_engine/unit/GameEventUnitOutputParameter.h"
#include "game_engine/unit/GameState.h"
#include "resources/Locale.h"
#include "resources/i18n.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/system/DialogEvent.h"
#include "runtime/system/KeyMap.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/NativeDialog.h"

namespace engine_demo {

namespace {

using game_engine::unit::GameEvent;
using game_engine::unit::GameEventUnitDoneParameter;
using runtime::display::MovieClip;
using runtime::events::Event;
using runtime::system::KeyMap;

// The frames of a transition clip: the screens change while it is closed; at its last frame
// it is open again.
constexpr const char* CLOSING = "closing";
constexpr const char* CLOSED = "closed";
constexpr std::uint32_t KEY_A = 65;

// Joins the screens with ">": rehearsal and garden give rehearsal>garden, and an empty stack gives
// an empty text.
std::string stackText(const std::vector<std::string>& stack) {
  std::string text;
  for (const auto& screen : stack) text += (text.empty() ? "" : ">") + screen;
  return text;
}

}  // namespace

EngineDemoGame::EngineDemoGame() = default;

EngineDemoGame::~EngineDemoGame() = default;

void EngineDemoGame::construct() {
  Entity::construct();
  stop();
  state_ = std::make_shared<game_engine::unit::GameState>(FIRST_SCREEN);
  listenWhileVisible(this, GameEvent::UNIT_DONE, [this](Event& event) { onUnitDone(event); });
  listenWhileVisible(this, GameEvent::UNIT_OUTPUT, [this](Event& event) { onUnitOutput(event); });
  // A clip that units name as their transition belongs in this list. One left out would still be
  // found and played, but with no scripts from here to switch the screen and clear transition_, so
  // later done events would be dropped.
  for (const char* name : {"curtain", "veil"}) armTransition(name);
  showScreen(FIRST_SCREEN);
  messenger_.show("GameState", state_->current(), "stack", stackText(state_->stack()));
  announceReady();
}

void EngineDemoGame::create() {
  // The kit's texts, the exit question among them, in the device's language.
  if (!resources::Locale::langCode()) resources::Locale::initializeFromInstallDirectory();
  listenWhileVisible(stage(), runtime::events::KeyboardEvent::KEY_DOWN,
                     [this](Event& event) { onKey(event); });
}

void EngineDemoGame::armTransition(const std::string& name) {
  auto clip = std::dynamic_pointer_cast<MovieClip>(getChildByName(name));
  if (!clip) return;
  clip->stop();
  clip->setVisible(false);
  clip->setMouseEnabled(false);
  clip->setMouseChildren(false);
  const auto& labels = clip->symbol()->labels;
  const auto closedLabel = labels.find(CLOSED);
  // A clip with no closed label switches the screen at half its length, rounded down: frame 12 of
  // 25.
  const int closed = closedLabel != labels.end() ? closedLabel->second : clip->totalFrames() / 2;
  clip->addFrameScript(closed, [this] { switchScreen(); });
  clip->addFrameScript(clip->totalFrames(), [this] { finishTransition(); });
}

// The unit's instance name has to equal the label of its frame; otherwise this is null and the
// keys find no dancer.
std::shared_ptr<MovieClip> EngineDemoGame::currentUnit() const {
  return std::dynamic_pointer_cast<MovieClip>(getChildByName(currentFrameLabel()));
}

std::shared_ptr<Dancer> EngineDemoGame::dancer() const {
  const auto unit = currentUnit();
  return unit ? std::dynamic_pointer_cast<Dancer>(unit->getChildByName("dancer")) : nullptr;
}

void EngineDemoGame::showScreen(const std::string& screen) {
  // Each screen's unit takes its own view of the game state when it is made.
  game_engine::core::Globals::addObject(runtime::value::Value(state_->getGameData(screen)),
                                        game_engine::core::Globals::GAME_DATA, true);
  // Going to the frame already shown would keep its unit; the detour makes a new one, which takes
  // the data just added.
  if (currentFrameLabel() == screen) gotoAndStop(START_FRAME);
  gotoAndStop(screen);
}

void EngineDemoGame::announceReady() {
  messenger_.show("TRANSITION", game_engine::unit::GameEventTransitionParameter::TYPE_DONE,
                  currentFrameLabel());
  GameEvent done(GameEvent::TRANSITION,
                 std::make_shared<game_engine::unit::GameEventTransitionParameter>(
                     game_engine::unit::GameEventTransitionParameter::TYPE_DONE));
  dispatchEvent(done);
}

void EngineDemoGame::onUnitDone(Event& event) {
  const auto* done = dynamic_cast<const GameEvent*>(&event);
  const auto parameter =
      done ? std::dynamic_pointer_cast<const GameEventUnitDoneParameter>(done->params) : nullptr;
  // Dropped before the state is stepped, so a second done event during a transition cannot move
  // the state past the screen being shown.
  if (!parameter || transition_) return;
  if (parameter->type == GameEventUnitDoneParameter::TYPE_BACK) {
    pendingScreen_ = state_->stepBack(parameter->count);
  } else {
    pendingScreen_ = state_->stepForward(parameter->next_frame);
  }
  const std::string name =
      parameter->transition.empty() ? DEFAULT_TRANSITION : parameter->transition;
  messenger_.show("UNIT_DONE", parameter->type, "to", pendingScreen_, "by", name);
  messenger_.show("GameState", state_->current(), "stack", stackText(state_->stack()));
  transition_ = std::dynamic_pointer_cast<MovieClip>(getChildByName(name));
  if (!transition_) {
    switchScreen();
    announceReady();
    return;
  }
  transition_->setVisible(true);
  transition_->gotoAndPlay(CLOSING);
}

void EngineDemoGame::onUnitOutput(Event& event) {
  const auto* output = dynamic_cast<const GameEvent*>(&event);
  if (output && output->params) messenger_.show("UNIT_OUTPUT", output->params->type);
}

// An empty name leaves the screen as it is. The name is cleared only after showScreen, which reads
// it by reference.
void EngineDemoGame::switchScreen() {
  if (!pendingScreen_.empty()) showScreen(pendingScreen_);
  pendingScreen_.clear();
}

void EngineDemoGame::finishTransition() {
  if (!transition_) return;
  transition_->gotoAndStop(1);
  transition_->setVisible(false);
  // Cleared before the announcement, so that a unit answering it at once with a done event is not
  // dropped.
  transition_.reset();
  announceReady();
}

void EngineDemoGame::askToExit() {
  if (exitQuestion_) return;
  exitQuestion_ = runtime::system::NativeDialog::show(
      resources::i18n("退出游戏"), resources::i18n("确认要退出游戏么？"),
      {resources::i18n("确定"), resources::i18n("取消")});
  // The game holds the dialog and the dialog its listener, so a shared pointer in the listener
  // would close a ring and keep the game alive.
  const std::weak_ptr<EngineDemoGame> weak =
      std::static_pointer_cast<EngineDemoGame>(shared_from_this());
  exitQuestion_->addEventListener(runtime::system::DialogEvent::SELECT, [weak](Event& answer) {
    const auto self = weak.lock();
    if (!self) return;
    // Either answer lets the question be asked again, since askToExit does nothing while
    // exitQuestion_ is set.
    self->exitQuestion_.reset();
    // Index 0 is the first label given to show, the confirming one.
    if (static_cast<runtime::system::DialogEvent&>(answer).index == 0) {
      runtime::system::NativeApplication::instance()->exit(0);
    }
  });
}

void EngineDemoGame::onKey(Event& event) {
  auto& key = static_cast<runtime::events::KeyboardEvent&>(event);
  if (key.keyCode == KeyMap::BACK) {
    key.preventDefault();
    askToExit();
    return;
  }
  const auto bella = dancer();
  if (!bella) return;
  switch (key.keyCode) {
    case KeyMap::LEFT:
      bella->step(-1);
      break;
    case KeyMap::RIGHT:
      bella->step(1);
      break;
    case KeyMap::UP:
      bella->hop();
      break;
    case KeyMap::DOWN:
      bella->curtsy();
      break;
    case KEY_A:
      bella->twirl();
      break;
    default:
      break;
  }
}

}  // namespace engine_demo
