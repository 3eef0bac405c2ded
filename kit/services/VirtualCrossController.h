#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/events/Listener.h"
#include "runtime/geom/Point.h"

namespace runtime::display {
class Bitmap;
class InteractiveObject;
class Stage;
}  // namespace runtime::display
namespace runtime::events {
class TouchEvent;
}

namespace kit::services {

class BitmapTextureAltas;

// An on-screen joypad over the whole app that turns touches into key events on the stage, for
// games written for a keyboard: a directional pad at the left and up to four action buttons at
// the right. It knows nothing of the game; it sends the key codes of its key map. Each finger
// is followed by its touch id: lifting one ends only the press it started.
class VirtualCrossController : public runtime::display::Sprite {
 public:
  struct KeyEntry {
    std::uint32_t key = 0;
    std::uint32_t charCode = 0;  // `char`
    bool pressed = false;
  };
  // Entries are shared: the preset's own are live while it is selected.
  using KeyMap = std::map<std::string, std::shared_ptr<KeyEntry>>;

  static constexpr std::array<const char*, 10> BUTTON_NAMES = {
      "up", "down", "left", "right", "A", "B", "L1", "R1", "start", "select"};
  static constexpr std::array<const char*, 4> ACTION_BUTTONS = {"A", "B", "L1", "R1"};
  static constexpr const char* DEFAULT_STYLE = "ARROW";
  static constexpr const char* ATLAS_IMAGE = "gamecontrol_png";
  static constexpr const char* ATLAS_DESCRIPTION = "gamecontrol_xml";

  // A complete new controller, which becomes the instance that enable() and disable() act on;
  // its key map is the ARROW preset until setupStyle says otherwise.
  static std::shared_ptr<VirtualCrossController> create();
  static std::shared_ptr<VirtualCrossController> instance();

  // "ARROW" selects the preset; any other text is a list of key names separated by ",", one a
  // button in BUTTON_NAMES order, matched exactly; a name the runtime lacks leaves its button
  // without a key.
  static void setupStyle(const std::string& style = DEFAULT_STYLE);
  static void enable();
  static void disable();

  static const KeyMap& keyMap();
  static const KeyMap& ARROW();
  static bool defaultEnabled();

  // Clamps the knob to the ring.
  void updateDotPosition();

  double R = 0;
  runtime::geom::Point center;
  runtime::geom::Point dotPosition;

  const std::shared_ptr<runtime::display::Sprite>& cross() const { return cross_; }
  const std::shared_ptr<runtime::display::Sprite>& dot() const { return dot_; }
  const std::shared_ptr<runtime::display::Sprite>& buttons() const { return buttons_; }
  const std::vector<std::shared_ptr<runtime::display::Bitmap>>& buttonsArr() const {
    return buttonsArr_;
  }
  bool held() const { return padTouch_.has_value(); }

  // Made through create() only, which the token keeps to this class.
  class Token {
    friend class VirtualCrossController;
    Token() = default;
  };
  explicit VirtualCrossController(Token) {}
  ~VirtualCrossController() override;

 private:
  void onFirstAddedToStage();
  void layoutPad(runtime::display::Stage& stage, BitmapTextureAltas& atlas);
  void setupButtons(runtime::display::Stage& stage, BitmapTextureAltas& atlas);
  void listenOnStage(bool on);
  void holdPad(runtime::events::TouchEvent& event);
  void movePad(runtime::events::TouchEvent& event);
  void letGoOfPad();
  void checkDirection();
  void pressButton(runtime::events::TouchEvent& event);
  void onStageTouchEnd(runtime::events::TouchEvent& event);
  // Ends every press this controller holds (it left the stage).
  void letGoOfEverything();
  void setTouchable(bool touchable);
  void followTouch(const runtime::events::TouchEvent& event);

  static void press(const std::string& name);
  static void release(const std::string& name);

  double _scaleX = 1;
  double _scaleY = 1;
  std::shared_ptr<runtime::display::Sprite> cross_;
  std::shared_ptr<runtime::display::Bitmap> idle_;
  std::shared_ptr<runtime::display::Bitmap> ring_;
  std::shared_ptr<runtime::display::Sprite> dot_;
  std::shared_ptr<runtime::display::Sprite> buttons_;
  std::vector<std::shared_ptr<runtime::display::Bitmap>> buttonsArr_;
  bool built_ = false;

  // The finger that holds the pad, and the action button each other finger holds.
  std::optional<int> padTouch_;
  std::map<int, std::string> buttonTouches_;
  std::uint64_t holdGeneration_ = 0;
  bool checking_ = false;

  runtime::events::ListenerRef addedListener_;
  runtime::events::ListenerRef removedListener_;
  runtime::events::ListenerRef padBeginListener_;
  runtime::events::ListenerRef buttonsBeginListener_;
  runtime::events::ListenerRef stageMoveListener_;
  runtime::events::ListenerRef stageEndListener_;
  runtime::events::ListenerRef frameListener_;
};

}  // namespace kit::services
