#pragma once

#include <optional>
#include <string>

#include "game_engine/item/ItemFunctionality.h"
#include "runtime/events/Lifetime.h"
#include "runtime/events/Listener.h"
#include "runtime/events/MouseEvent.h"

namespace game_engine::item {

// Turns any timeline clip into a button: pointer states shown by the frames 1 (normal), 2 (roll
// over) and 3 (pressed) or, where the clip lacks the frame, by scaling; a click sound, a hover
// sound, one-time buttons and click callbacks, called (item, pointer event) after the click
// sound. A press turns into a click when released over the button, also after the pointer left
// the button once and came back.
class IFButton : public ItemFunctionality {
 public:
  static constexpr const char* TYPE = "click";
  static constexpr const char* CB_TYPE_CLICK = "CB_TYPE_CLICK";
  static constexpr const char* CB_TYPE_ROLL_OVER = "CB_TYPE_ROLL_OVER";
  static constexpr const char* CB_TYPE_ROLL_OUT = "CB_TYPE_ROLL_OUT";
  static constexpr int NORMAL_FRAME = 1;
  static constexpr int ROLL_FRAME = 2;
  static constexpr int CLICK_FRAME = 3;
  static constexpr double ROLL_SCALE_FACTOR = 1.1;
  static constexpr double CLICK_SCALE_FACTOR = 0.9;
  static constexpr const char* STATE_NORMAL = "STATE_NORMAL";
  static constexpr const char* STATE_ROLL = "STATE_ROLL";
  static constexpr const char* STATE_CLICK = "STATE_CLICK";

  IFButton();

  void activate() override;
  void deActivate() override;

  bool enabled() const { return enabled_; }
  // Also the item's pointer input and hand cursor; disabling shows the normal look.
  void setEnabled(bool enabled);
  bool one_time() const { return oneTime_; }
  void set_one_time(bool value) { oneTime_ = value; }
  bool set_hover() const { return setHover_; }
  void set_set_hover(bool value) { setHover_ = value; }
  bool roll_over_state_active() const { return rollOverStateActive_; }
  void set_roll_over_state_active(bool value) { rollOverStateActive_ = value; }
  bool click_state_active() const { return clickStateActive_; }
  void set_click_state_active(bool value) { clickStateActive_ = value; }
  double roll_scale_factor() const { return rollScaleFactor_; }
  void set_roll_scale_factor(double value) { rollScaleFactor_ = value; }
  double click_scale_factor() const { return clickScaleFactor_; }
  void set_click_scale_factor(double value) { clickScaleFactor_ = value; }
  const std::string& zone() const { return zone_; }
  // Names of engine sounds; a name no sound is registered under is refused with a warning.
  const std::string& click_sound() const { return clickSound_; }
  void set_click_sound(const std::string& name);
  const std::string& hover_sound() const { return hoverSound_; }
  void set_hover_sound(const std::string& name);

  const std::string& state() const { return state_; }

 private:
  struct Scale {
    double x;
    double y;
  };
  struct Press {
    double localX;
    double localY;
  };

  void onPointer(runtime::events::Event& event);
  void rollOver(runtime::events::MouseEvent& event);
  void rollOut(runtime::events::MouseEvent& event);
  void press(runtime::events::MouseEvent& event);
  void release(runtime::events::MouseEvent& event);
  void click(runtime::events::MouseEvent& event);
  void changeState(const std::string& state);
  void testInside();
  void callBack(std::string_view type, const runtime::events::Event& event);
  static void playQuietly(const std::string& name);
  static bool onMobile();

  bool oneTime_ = false;
  std::string zone_;
  bool inside_ = false;
  std::string hoverSound_;
  std::string clickSound_;
  std::string state_;
  bool rollOverStateActive_ = false;
  bool clickStateActive_ = false;
  double rollScaleFactor_ = ROLL_SCALE_FACTOR;
  double clickScaleFactor_ = CLICK_SCALE_FACTOR;
  std::optional<Press> mouseDown_;
  int rollOutCounter_ = 0;
  bool setHover_ = true;
  bool enabled_ = true;
  std::optional<Scale> scaleOrig_;
  runtime::events::ListenerRef pointer_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace game_engine::item
