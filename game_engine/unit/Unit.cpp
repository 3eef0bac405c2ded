/*
 * Runs one game screen from its wiring to its departure. construct builds the click handlers,
 * attaches them to the named buttons and listens on the parent for the end of the transition;
 * childrenCreated disables the buttons if that has not arrived yet. Clicks end in goNext, goBack
 * or goReplay, which close a lock and send a bubbling event upward, or in one of the link methods.
 * The lock is never reopened here, so the first departure wins.
 */
#include "game_engine/unit/Unit.h"

#include "game_engine/callback/makeCallBack.h"
#include "game_engine/core/EngineGameInfo.h"
#include "game_engine/core/Globals.h"
#include "game_engine/core/LinkService.h"
#include "game_engine/core/Logger.h"
#include "game_engine/error/Warning.h"
#include "game_engine/item/BackButton.h"
#include "game_engine/item/BaseButton.h"
#include "game_engine/item/LogoButton.h"
#include "game_engine/item/NextButton.h"
#include "game_engine/item/ReplayButton.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/unit/GameEvent.h"
#include "game_engine/unit/GameEventTransitionParameter.h"
#include "game_engine/unit/GameEventUnitDoneParameter.h"
#include "game_engine/unit/GameEventUnitOutputParameter.h"

namespace game_engine::unit {

using runtime::events::Event;
using runtime::value::Value;

// The click handlers, one function value each for the unit's life: a button that gets one
// twice (by its name and as a smart button) keeps it once.
struct Unit::Handlers {
  Value clickBack;
  Value clickFacebook;
  Value clickMoreGames;
  Value clickLogo;
  Value clickNuvoLogo;
  Value clickNext;
  Value clickReplay;
  Value transitionDone;
};

Unit::Unit() = default;

Unit::~Unit() = default;

void Unit::setDefaults() {
  ZonedEntity::setDefaults();
  disableButtonsBeforeTransDone_ = DEFAULT_DISABLE_BUTTONS_BEFORE_TRANS_DONE;
  stopExistingSoundsOnInit_ = DEFAULT_STOP_EXISTING_SOUNDS_ON_INIT;
}

void Unit::construct() {
  ZonedEntity::construct();
  stop();
  // The handlers must exist before the wiring below and before listenForTransition, whose event
  // leads to transitionDone in this struct.
  handlers_ = std::make_unique<Handlers>();
  handlers_->clickBack = callback::makeCallBack([this] { goBack(); });
  handlers_->clickFacebook = callback::makeCallBack([this] { navigateFacebook(); });
  handlers_->clickMoreGames = callback::makeCallBack([this] { navigateMoreGames(); });
  handlers_->clickLogo = callback::makeCallBack([this] { navigateLogo(); });
  handlers_->clickNuvoLogo = callback::makeCallBack([this] { navigateNuvoLogo(); });
  handlers_->clickNext = callback::makeCallBack([this] { goNext(); });
  handlers_->clickReplay = callback::makeCallBack([this] { goReplay(); });
  handlers_->transitionDone = callback::makeCallBack([this] {
    // The flag is set first so that a later childrenCreated leaves the buttons enabled. The hook
    // runs last and can disable single buttons again.
    transitionDone_ = true;
    if (disableButtonsBeforeTransDone_) setButtonsEnabled(true);
    transitionDone();
  });
  using item::BaseButton;
  BaseButton::setButtonNameClick(*this, BACK_BUTTON, handlers_->clickBack, true);
  BaseButton::setButtonNameClick(*this, FACEBOOK_BUTTON, handlers_->clickFacebook);
  BaseButton::setButtonNameClick(*this, MORE_GAMES_BUTTON, handlers_->clickMoreGames);
  // A logo button opens the link itself: a second handler would open it twice a click.
  if (!std::dynamic_pointer_cast<item::LogoButton>(getChildByName(LOGO_NAME))) {
    BaseButton::setButtonNameClick(*this, LOGO_NAME, handlers_->clickLogo);
  }
  BaseButton::setButtonNameClick(*this, NUVO_LOGO_NAME, handlers_->clickNuvoLogo);
  BaseButton::setButtonNameClick(*this, NEXT_BUTTON, handlers_->clickNext, true);
  BaseButton::setButtonNameClick(*this, REPLAY_BUTTON, handlers_->clickReplay, true);
  listenForTransition();
  gameData_ = core::Globals::getGameData().as<GameData>();
}

void Unit::listenForTransition() {
  if (parent()) {
    listenEvent(GameEvent::TRANSITION, [this](Event& event) { onTransition(event); });
    return;
  }
  // A timeline makes its clips before it adds them: listen once the unit has its parent. The
  // additions of its own children bubble here too and are let pass.
  listenWhileVisible(this, Event::ADDED, [this](Event& event) {
    if (event.target() != this || !parent()) return;
    // Removed before the real listener is attached, so that adding the unit again does not attach
    // a second one.
    stopListening(this, Event::ADDED, event.currentListener());
    listenEvent(GameEvent::TRANSITION, [this](Event& next) { onTransition(next); });
  });
}

void Unit::onTransition(Event& event) {
  const auto* transitionEvent = dynamic_cast<const GameEvent*>(&event);
  if (!transitionEvent || !transitionEvent->params ||
      transitionEvent->params->type != GameEventTransitionParameter::TYPE_DONE) {
    return;
  }
  addCB(CB_TYPE_AFTER_CREATE, handlers_->transitionDone);
}

void Unit::create() {
  // init comes before the sound flag is read, so an override can still set it.
  init();
  if (stopExistingSoundsOnInit_) sound::SoundManager::singleton().stopAllSounds();
  cacheAsBitmap_ = std::make_unique<core::CacheAsBitmap>(*this);
}

void Unit::destroy() {
  if (cacheAsBitmap_) cacheAsBitmap_->deleteAll();
}

void Unit::childrenCreated() {
  if (!transitionDone_ && disableButtonsBeforeTransDone_) setButtonsEnabled(false);
}

// Reaches buttons at every depth under the container, not just the ones wired by name.
void Unit::setButtonsEnabled(bool enabled) {
  for (const auto& button : container().getChildrenByTypeRecursively<item::BaseButton>()) {
    button->setEnabled(enabled);
  }
}

std::shared_ptr<GameEventUnitDoneParameter> Unit::buildUnitDoneEventParam(
    const std::string& type, const std::string& transitionName) const {
  auto parameter = std::make_shared<GameEventUnitDoneParameter>(type);
  parameter->transition = transitionName.empty() ? transition : transitionName;
  return parameter;
}

void Unit::goNext(const std::string& next, const std::string& transitionName) {
  // The lock is taken before anything else, so a second call made while the event is being
  // dispatched returns at once. It also covers calls from code, which disabled buttons would not
  // stop.
  if (outgoingLock_) return;
  outgoingLock_ = true;
  setButtonsEnabled(false);
  auto parameter = buildUnitDoneEventParam(GameEventUnitDoneParameter::TYPE_NEXT, transitionName);
  parameter->next_frame = next.empty() ? next_frame : next;
  throwEvent(GameEvent::UNIT_DONE, parameter);
}

void Unit::goBack(unsigned count, const std::string& transitionName) {
  if (outgoingLock_) return;
  outgoingLock_ = true;
  setButtonsEnabled(false);
  auto parameter = buildUnitDoneEventParam(GameEventUnitDoneParameter::TYPE_BACK, transitionName);
  parameter->count = std::max(count, 1u);
  throwEvent(GameEvent::UNIT_DONE, parameter);
}

// Replay is a goNext to the label the parent stands on. When the parent is no MovieClip, or its
// label is empty, the empty name makes goNext fall back to next_frame.
void Unit::goReplay(const std::string& transitionName) {
  const auto* timeline = dynamic_cast<const runtime::display::MovieClip*>(parent());
  goNext(timeline ? timeline->currentFrameLabel() : "", transitionName);
}

// Output requests leave the lock alone, so a unit can save or print repeatedly and still move on
// afterwards.
void Unit::save(const std::shared_ptr<runtime::display::DisplayObject>& clip,
                const std::optional<runtime::geom::Rectangle>& area) {
  auto parameter =
      std::make_shared<GameEventUnitOutputParameter>(GameEventUnitOutputParameter::TYPE_SAVE);
  parameter->mc = clip;
  parameter->rect = area;
  throwEvent(GameEvent::UNIT_OUTPUT, parameter);
}

void Unit::print(const std::shared_ptr<runtime::display::DisplayObject>& clip) {
  auto parameter =
      std::make_shared<GameEventUnitOutputParameter>(GameEventUnitOutputParameter::TYPE_PRINT);
  parameter->mc = clip;
  throwEvent(GameEvent::UNIT_OUTPUT, parameter);
}

void Unit::throwEvent(const std::string& type,
                      std::shared_ptr<const GameEventParameter> parameter) {
  // The event lives on the stack, so a listener that needs it after dispatch has to clone it; the
  // clone shares the parameter.
  GameEvent event(type, std::move(parameter), true);
  dispatchEvent(event);
}

// The parent is looked up at the time of the call, so the unit must already have one;
// listenForTransition waits for that.
void Unit::listenEvent(const std::string& type, runtime::events::Listener::Handler handler) {
  listenWhileVisible(parent(), type, std::move(handler));
}

void Unit::navigateInfoLink(const std::string& url, bool haveInfo, const char* buttonName) {
  if (!haveInfo) {
    error::Warning::show(
        "Unit", std::string("Link of ") + buttonName + " attempted while GameInfo is not set");
  }
  // The click is logged only when no link opened: without game info the short circuit skips open,
  // and with it a false result leads to the log.
  if (!haveInfo || !core::LinkService::open(url)) core::Logger::logClick(game_zone, buttonName);
}

void Unit::navigateFacebook() {
  const auto info = core::Globals::getInfo();
  navigateInfoLink(info ? info->facebook_url : "", info != nullptr, FACEBOOK_BUTTON);
}

void Unit::navigateNuvoLogo() {
  const auto info = core::Globals::getInfo();
  navigateInfoLink(info ? info->nuvo_studios_url : "", info != nullptr, NUVO_LOGO_NAME);
}

void Unit::navigateMoreGames() {
  if (!core::LinkService::openOutgoing(game_zone)) {
    core::Logger::logClick(game_zone, MORE_GAMES_BUTTON);
  }
}

// The link is opened for the logo's own zone, but a click that opens nothing is logged under this
// unit's game_zone.
void Unit::navigateLogo() {
  if (!core::LinkService::openOutgoing(item::LogoButton::LOGO_ZONE)) {
    core::Logger::logClick(game_zone, LOGO_NAME);
  }
}

// Hands out the same function values that construct attaches by name, so a button reached both
// ways is given one handler, not two different ones. Other button kinds get an empty value.
// handlers_ is null before construct, so call this only after it.
Value Unit::getHandler(const item::BaseButton& button) const {
  if (dynamic_cast<const item::BackButton*>(&button)) return handlers_->clickBack;
  if (dynamic_cast<const item::NextButton*>(&button)) return handlers_->clickNext;
  if (dynamic_cast<const item::ReplayButton*>(&button)) return handlers_->clickReplay;
  return {};
}

}  // namespace game_engine::unit
