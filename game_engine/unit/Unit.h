#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game_engine/core/CacheAsBitmap.h"
#include "game_engine/entity/ZonedEntity.h"
#include "game_engine/item/IButtonHandler.h"
#include "game_engine/unit/GameData.h"
#include "game_engine/unit/GameEventParameter.h"
#include "runtime/geom/Rectangle.h"

namespace game_engine::unit {

class GameEventUnitDoneParameter;

// One screen of a game built on the engine. A unit never moves to another screen itself: it
// raises a bubbling UNIT_DONE (next, back, replay) or UNIT_OUTPUT (save, print) for the game's
// controller, at most one done event in its life, and keeps its buttons disabled until the
// controller raises TRANSITION (done) on the unit's parent. It wires the standard buttons
// among its children by name.
class Unit : public entity::ZonedEntity, public item::IButtonHandler {
 public:
  static constexpr const char* BACK_BUTTON = "back_button";
  static constexpr const char* FACEBOOK_BUTTON = "facebook_button";
  static constexpr const char* MORE_GAMES_BUTTON = "more_games_button";
  static constexpr const char* LOGO_NAME = "logo_button";
  static constexpr const char* NUVO_LOGO_NAME = "nuvo_logo_button";
  static constexpr const char* NEXT_BUTTON = "next_button";
  static constexpr const char* REPLAY_BUTTON = "replay_button";
  static constexpr bool DEFAULT_DISABLE_BUTTONS_BEFORE_TRANS_DONE = true;
  static constexpr bool DEFAULT_STOP_EXISTING_SOUNDS_ON_INIT = false;

  Unit();
  ~Unit() override;

  // Named in this unit's done events when the caller names none.
  std::string transition;
  std::string next_frame;

  bool disable_buttons_before_trans_done() const { return disableButtonsBeforeTransDone_; }
  void set_disable_buttons_before_trans_done(bool value) { disableButtonsBeforeTransDone_ = value; }
  bool stop_existing_sounds_on_init() const { return stopExistingSoundsOnInit_; }
  void set_stop_existing_sounds_on_init(bool value) { stopExistingSoundsOnInit_ = value; }
  bool outgoing_lock() const { return outgoingLock_; }
  bool transition_done() const { return transitionDone_; }
  const std::shared_ptr<GameData>& game_data() const { return gameData_; }
  // The clips tagged "cache" kept as pictures; null until the unit's first creation.
  core::CacheAsBitmap* cache_as_bitmap() const { return cacheAsBitmap_.get(); }

  // 0 counts as 1; an empty transition is the unit's own. The back button's click lands here,
  // so a screen that has more to do on its way back overrides it.
  virtual void goBack(unsigned count = 1, const std::string& transition = "");
  // An empty screen is next_frame, an empty transition the unit's own.
  void goNext(const std::string& next = "", const std::string& transition = "");
  // The screen the parent's timeline stands on, by its frame label.
  void goReplay(const std::string& transition = "");
  void save(const std::shared_ptr<runtime::display::DisplayObject>& clip,
            const std::optional<runtime::geom::Rectangle>& area = std::nullopt);
  void print(const std::shared_ptr<runtime::display::DisplayObject>& clip);

  void navigateFacebook();
  void navigateMoreGames();
  void navigateLogo();
  void navigateNuvoLogo();

  runtime::value::Value getHandler(const item::BaseButton& button) const override;

 protected:
  void construct() override;
  void setDefaults() override;
  void create() override;
  void childrenCreated() override;
  void destroy() override;
  virtual void init() {}
  virtual void transitionDone() {}

  // A bubbling game event from this unit.
  void throwEvent(const std::string& type,
                  std::shared_ptr<const GameEventParameter> parameter = nullptr);
  // A tracked listener for the type on the unit's parent.
  void listenEvent(const std::string& type, runtime::events::Listener::Handler handler);
  std::shared_ptr<GameEventUnitDoneParameter> buildUnitDoneEventParam(
      const std::string& type, const std::string& transition) const;

 private:
  struct Handlers;

  void listenForTransition();
  void onTransition(runtime::events::Event& event);
  void setButtonsEnabled(bool enabled);
  // Opens the address of the registered game info's field, or logs the click.
  void navigateInfoLink(const std::string& url, bool haveInfo, const char* buttonName);

  bool disableButtonsBeforeTransDone_ = DEFAULT_DISABLE_BUTTONS_BEFORE_TRANS_DONE;
  bool stopExistingSoundsOnInit_ = DEFAULT_STOP_EXISTING_SOUNDS_ON_INIT;
  bool outgoingLock_ = false;
  bool transitionDone_ = false;
  std::shared_ptr<GameData> gameData_;
  std::unique_ptr<Handlers> handlers_;
  // The clips tagged "cache", kept as pictures from the unit's creation to its destruction.
  std::unique_ptr<core::CacheAsBitmap> cacheAsBitmap_;
};

}  // namespace game_engine::unit
