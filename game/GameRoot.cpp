/*
 * Runs the game as a timeline whose frames are its screens. Once on the stage, the root builds a
 * screen object for each frame and a frame script that calls its enter(). raiseCurtain() ends by
 * enabling the current screen, and lowerCurtain() ends in changeScreen(), which jumps to the next
 * frame and so enters the next screen. The root also keeps the state that screens share, plays
 * sounds unless muted, and finds symbols in its own module before the application domain.
 */
#include "game/GameRoot.h"

#include "game/DressupScreen.h"
#include "game/FinaleScreen.h"
#include "game/Gallery.h"
#include "game/GameTexts.h"
#include "game/LevelSelectScreen.h"
#include "game/MakeupScreen.h"
#include "game/StoryScreen.h"
#include "game/TitleScreen.h"
#include "game/TransitionScreen.h"
#include "runtime/animation/Tween.h"
#include "runtime/events/Event.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/module/Module.h"
#include "runtime/system/FrameLoop.h"

namespace game {

using runtime::animation::Tween;
using runtime::display::DisplayObject;
using runtime::display::DisplayObjectContainer;
using runtime::events::Event;
using runtime::events::Listener;

GameRoot::GameRoot() {
  // The rest waits for the stage, since sharedFromThis() cannot work before a shared pointer owns
  // the root.
  addedListener_ = Listener::bind(lifetime_, this, &GameRoot::addedToStage);
  addEventListener(Event::ADDED_TO_STAGE, addedListener_);
}

// Defined here, where the types held by the unique pointers are complete.
GameRoot::~GameRoot() = default;

// Null when the object's root is of another type or it has none.
GameRoot* GameRoot::of(const DisplayObject& object) {
  return dynamic_cast<GameRoot*>(object.root());
}

std::weak_ptr<GameRoot> GameRoot::self() {
  return std::static_pointer_cast<GameRoot>(sharedFromThis());
}

void GameRoot::addedToStage(Event&) {
  // The setup must run once: being added again would otherwise replace the screens and their
  // state.
  removeEventListener(Event::ADDED_TO_STAGE, addedListener_);
  auto levelSelect = std::make_unique<LevelSelectScreen>(*this);
  // A plain pointer for levelUnlocked(); the screen itself is owned by the array below.
  levelSelect_ = levelSelect.get();
  screens_[TITLE] = std::make_unique<TitleScreen>(*this);
  screens_[STORY] = std::make_unique<StoryScreen>(*this);
  screens_[LEVEL_SELECT] = std::move(levelSelect);
  screens_[MAKEUP] = std::make_unique<MakeupScreen>(*this);
  screens_[DRESSUP] = std::make_unique<DressupScreen>(*this);
  screens_[TRANSITION] = std::make_unique<TransitionScreen>(*this);
  screens_[FINALE] = std::make_unique<FinaleScreen>(*this);
  gallery_ = std::make_unique<Gallery>(*this);
  muteListener_ =
      Listener::bind(std::static_pointer_cast<GameRoot>(sharedFromThis()), &GameRoot::mutePressed);
  // The scripts use the array by frame number, so they are added after it has been filled.
  for (int frame = TITLE; frame <= FRAMES; ++frame) {
    addFrameScript(frame, [this, frame] { screens_[frame]->enter(); });
  }
  const auto module = std::dynamic_pointer_cast<runtime::module::Module>(symbolSource());
  const auto table = module ? module->data(GameTexts::TABLE) : nullptr;
  const std::string language = GameTexts::language();
  // The texts in the clips serve for English, so the table is read only for another language.
  if (table && language != GameTexts::ENGLISH) {
    texts_ = std::make_unique<GameTexts>(
        std::string_view(reinterpret_cast<const char*>(table->data()), table->size()), language);
    // What is already there is translated once, and the listener then takes care of each object
    // added later.
    texts_->translate(*this);
    childAddedListener_ = Listener::bind(lifetime_, this, &GameRoot::childAdded);
    addEventListener(Event::ADDED, childAddedListener_);
  }
}

void GameRoot::childAdded(Event& event) {
  if (auto* object = dynamic_cast<DisplayObject*>(event.target())) texts_->translate(*object);
}

// The screen changes only when the panel is fully down, so the jump is hidden behind it. Without a
// curtain clip nothing happens.
void GameRoot::lowerCurtain() {
  const auto panel = curtain();
  if (!panel) return;
  std::weak_ptr<GameRoot> weak = self();
  Tween::to(panel, CURTAIN_SECONDS, {{"y", CURTAIN_DOWN}})->onComplete([weak] {
    if (const auto root = weak.lock()) root->changeScreen();
  });
}

void GameRoot::changeScreen() {
  voice_.hush();
  switch (currentFrame()) {
    case TITLE:
      gotoAndStop(STORY);
      break;
    case STORY:
      gotoAndStop(LEVEL_SELECT);
      break;
    case LEVEL_SELECT:
      // The level was chosen on the screen being left; a value other than 1 or 2 keeps the game on
      // this frame.
      if (state_.level == 1) {
        gotoAndStop(MAKEUP);
      } else if (state_.level == 2) {
        gotoAndStop(DRESSUP);
      }
      break;
    case MAKEUP:
      // Recorded ahead of the jump, so that the level already counts as finished when the next
      // frame's script runs.
      progress_.finish(1);
      gotoAndStop(LEVEL_SELECT);
      break;
    case DRESSUP:
      progress_.finish(2);
      gotoAndStop(TRANSITION);
      break;
    case TRANSITION:
      gotoAndStop(FINALE);
      break;
    case FINALE:
      // Stops the music along with the effects.
      runtime::media::SoundMixer::stopAll();
      gotoAndStop(TITLE);
      break;
    default:
      break;
  }
}

// Called on entering a screen. Its controls are enabled at the end of the rise, so a press while
// the panel still covers them does nothing.
void GameRoot::raiseCurtain() {
  const auto panel = curtain();
  if (!panel) return;
  std::weak_ptr<GameRoot> weak = self();
  Tween::to(panel, CURTAIN_SECONDS, {{"y", CURTAIN_UP}})
      ->delay(CURTAIN_DELAY_SECONDS)
      .onComplete([weak] {
        if (const auto root = weak.lock()) root->enableScreen();
      });
}

void GameRoot::enableScreen() {
  const int frame = currentFrame();
  if (frame >= TITLE && frame <= FRAMES && screens_[frame]) screens_[frame]->enable();
}

void GameRoot::clpSound(const std::string& name) {
  if (state_.soundPaused) return;
  if (const auto sound = librarySound(name)) sound->play();
}

void GameRoot::mutePressed(Event&) { muteFunction(); }

// The button's frame holds the state: 1 means sound on, 2 muted. Muting also cuts off effects
// already playing, while soundPaused keeps clpSound() from starting new ones. Unmuting starts the
// music from its beginning.
void GameRoot::muteFunction() {
  const auto button = muteButton();
  if (!button) return;
  if (button->currentFrame() == 1) {
    if (musicChannel_) musicChannel_->stop();
    runtime::media::SoundMixer::stopAll();
    button->gotoAndStop(2);
    state_.soundPaused = true;
  } else {
    startMusic();
    button->gotoAndStop(1);
    state_.soundPaused = false;
  }
}

void GameRoot::loadMusic() {
  musicTransform_ = {MUSIC_VOLUME};
  music_ = librarySound("bgSnd");
}

void GameRoot::startMusic() {
  if (!music_) return;
  // The former channel is stopped first, or two loops would play over each other.
  if (musicChannel_) musicChannel_->stop();
  musicChannel_ = music_->play(0, MUSIC_LOOPS, musicTransform_);
}

void GameRoot::listenToMuteButton() {
  const auto button = muteButton();
  if (!button) return;
  button->setButtonMode(true);
  button->addEventListener(runtime::events::MouseEvent::MOUSE_DOWN, muteListener_);
}

// Ignored on other frames, where the level select screen is not the one shown.
void GameRoot::levelUnlocked() {
  if (currentFrame() == LEVEL_SELECT && levelSelect_) levelSelect_->levelUnlocked();
}

std::shared_ptr<runtime::media::Sound> GameRoot::librarySound(const std::string& name) const {
  if (const auto module = std::dynamic_pointer_cast<runtime::module::Module>(symbolSource())) {
    // The game's own module wins over a sound of the same name in the domain; null when neither
    // has it.
    if (auto sound = module->sound(name)) return sound;
  }
  const auto& domain = runtime::module::ApplicationDomain::current();
  return domain->hasDefinition(name) ? domain->sound(name) : nullptr;
}

std::shared_ptr<DisplayObject> GameRoot::create(const std::string& name) const {
  if (const auto module = std::dynamic_pointer_cast<runtime::module::Module>(symbolSource())) {
    if (auto object = module->createSymbol(name)) return object;
  }
  return runtime::module::ApplicationDomain::current()->create(name);
}

// The call is dropped if the root is gone when the time is up, so it may use what the root owns.
void GameRoot::later(double ms, std::function<void()> call) {
  std::weak_ptr<GameRoot> weak = self();
  runtime::system::FrameLoop::current().timers().setTimeout(ms, [weak, call = std::move(call)] {
    if (weak.lock()) call();
  });
}

// Follows the names downwards one child at a time, as in doll, then doll within it. Gives null at
// the first name not found, when an object on the way cannot hold children, and for an empty path.
std::shared_ptr<DisplayObject> GameRoot::descendant(
    std::initializer_list<std::string_view> path) const {
  const DisplayObjectContainer* container = this;
  std::shared_ptr<DisplayObject> found;
  for (std::string_view name : path) {
    if (!container) return nullptr;
    found = container->getChildByName(name);
    if (!found) return nullptr;
    container = dynamic_cast<const DisplayObjectContainer*>(found.get());
  }
  return found;
}

}  // namespace game
