/*
 * Builds an on-screen joypad from atlas art and turns touches on it into KEY_DOWN and KEY_UP
 * events. create() resets the key map, and the pad and buttons are built once, on first reaching a
 * stage, so a custom style belongs between those two moments. Touches begin on the pad or buttons,
 * but moves and ends are heard on the stage, so a finger that slides off is still followed. The
 * pad's knob is checked each frame, buttons act at once, and both end in press() and release(),
 * which share the key map, stage and remembered focus through Statics.
 */
#include "kit/services/VirtualCrossController.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <string_view>

#include "kit/services/BitmapTextureAltas.h"
#include "resources/callLater.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/module/EmbeddedArt.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/KeyMap.h"
#include "shell/log/debug.h"

namespace kit::services {

using runtime::display::Bitmap;
using runtime::display::Sprite;
using runtime::events::Event;
using runtime::events::KeyboardEvent;
using runtime::events::Listener;
using runtime::events::TouchEvent;
using runtime::geom::Point;

namespace {

// Makes fresh entries on each call, so every Statics has its own pressed flags. The preset's
// charCode is 0 throughout; only setupStyle's parsed styles derive a character.
VirtualCrossController::KeyMap makeArrowPreset() {
  using runtime::system::KeyMap;
  const std::pair<const char*, std::uint32_t> keys[] = {{"up", KeyMap::UP},
                                                        {"down", KeyMap::DOWN},
                                                        {"left", KeyMap::LEFT},
                                                        {"right", KeyMap::RIGHT},
                                                        {"A", 90},
                                                        {"B", 88},
                                                        {"L1", 67},
                                                        {"R1", 86},
                                                        {"start", KeyMap::ENTER},
                                                        {"select", KeyMap::SPACE}};
  VirtualCrossController::KeyMap preset;
  for (const auto& [name, key] : keys) {
    preset[name] = std::make_shared<VirtualCrossController::KeyEntry>(
        VirtualCrossController::KeyEntry{key, 0, false});
  }
  return preset;
}

struct Statics {
  // The controller leaves the stage with the context that made it.
  ~Statics() {
    if (instance && instance->parent()) instance->parent()->removeChild(instance.get());
  }

  std::shared_ptr<VirtualCrossController> instance;
  VirtualCrossController::KeyMap arrow = makeArrowPreset();
  // After the preset is selected this map holds the same KeyEntry pointers as arrow, so a pressed
  // flag set through one shows in the other.
  VirtualCrossController::KeyMap keyMap;
  // Set when a controller first reaches a stage. Until then enable() does nothing to an existing
  // instance, and keys have no stage to go to.
  std::weak_ptr<runtime::display::Stage> stage;
  // Written by enable() and disable() only while no instance exists, and read once by the
  // controller's first arrival on the stage.
  bool defaultEnabled = true;
  // The object that had the focus at the last KEY_UP sent. press() sends to it, release() renews
  // it; being weak, it does not keep a removed object alive.
  std::weak_ptr<runtime::display::InteractiveObject> trustFocus;
};

Statics& statics() { return runtime::services::ServicesContext::state<Statics>(); }

// Null when the current style gives the button no key. The pointer is returned by value, so the
// entry outlives a change of style made by a listener while its event is being sent.
std::shared_ptr<VirtualCrossController::KeyEntry> entry(const std::string& name) {
  const auto& map = statics().keyMap;
  const auto found = map.find(name);
  return found == map.end() ? nullptr : found->second;
}

void sendKey(runtime::events::EventDispatcher& target, const char* type,
             const VirtualCrossController::KeyEntry& key) {
  KeyboardEvent event(type, false, false);
  event.keyCode = key.key;
  event.charCode = key.charCode;
  target.dispatchEvent(event);
}

// The action buttons' scale factor and top-left corners, by their number (w, h: a button's
// scaled size).
struct Placement {
  // Multiplies the pad's own scale, so the buttons keep the proportions that layoutPad worked out.
  double factor;
  Point (*corner)(int index, double W, double H, double w, double h);
};

// Indexed by the number of buttons minus one, so it needs a row for each possible count up to the
// size of ACTION_BUTTONS. Corners are measured from the right and bottom edges of the stage.
constexpr Placement PLACEMENTS[] = {
    {1.2,
     [](int, double W, double H, double, double) {
       return Point{W - 150, H - 150};
     }},
    {1.1,
     [](int i, double W, double H, double, double) {
       return i == 0 ? Point{W - 105, H - 175} : Point{W - 200, H - 130};
     }},
    {1.0,
     [](int i, double W, double H, double, double) {
       // A rising diagonal: on an 800 by 600 stage the corners are (580, 500), (650, 470) and
       // (720, 440).
       const Point corners[] = {{W - 220, H - 100}, {W - 150, H - 130}, {W - 80, H - 160}};
       return corners[i];
     }},
    {0.95,
     [](int i, double W, double H, double w, double h) {
       // A diamond in the order top, left, bottom, right. With 60 by 60 buttons on an 800 by 600
       // stage: (650, 400), (590, 460), (650, 510), (710, 460).
       const Point corners[] = {{W - w - 90, H - h - 140},
                                {W - w - 150, H - h - 80},
                                {W - w - 90, H - h - 30},
                                {W - w - 30, H - h - 80}};
       return corners[i];
     }},
};

}  // namespace

VirtualCrossController::~VirtualCrossController() {
  if (auto stage = statics().stage.lock()) {
    stage->removeEventListener(TouchEvent::TOUCH_MOVE, stageMoveListener_);
    stage->removeEventListener(TouchEvent::TOUCH_END, stageEndListener_);
  }
}

// The new controller takes the place of any earlier instance in Statics, but that one is not taken
// off its stage here. The added listener removes itself first, so later returns to the stage, such
// as through enable(), neither rebuild the pad nor look at defaultEnabled again.
std::shared_ptr<VirtualCrossController> VirtualCrossController::create() {
  auto controller = std::make_shared<VirtualCrossController>(Token());
  statics().instance = controller;
  controller->addedListener_ = Listener::bind(controller, [](VirtualCrossController& self, Event&) {
    self.removeEventListener(Event::ADDED_TO_STAGE, self.addedListener_);
    self.onFirstAddedToStage();
  });
  controller->addEventListener(Event::ADDED_TO_STAGE, controller->addedListener_);
  setupStyle();
  return controller;
}

std::shared_ptr<VirtualCrossController> VirtualCrossController::instance() {
  return statics().instance;
}

// Parses up to ten fields; names beyond that are ignored, and buttons past the end of the text get
// no entry. "W,S,A,D" fills up, down, left and right and leaves no action buttons. Called after
// the pad is built, it changes the keys that are sent but not which buttons are drawn.
void VirtualCrossController::setupStyle(const std::string& style) {
  Statics& s = statics();
  if (style == DEFAULT_STYLE) {
    s.keyMap = s.arrow;
    return;
  }
  s.keyMap.clear();
  std::size_t start = 0;
  for (std::size_t index = 0; index < BUTTON_NAMES.size() && start <= style.size(); ++index) {
    std::size_t comma = style.find(',', start);
    if (comma == std::string::npos) comma = style.size();
    // The view points into style, so no copy is made per field. The last field ends at the size of
    // the text, and the next start then lies beyond it, which ends the loop.
    const auto code =
        runtime::system::KeyMap::codeOf(std::string_view(style).substr(start, comma - start));
    if (code) {
      // The character of the key code, in lower case: "W" sends 87 with 119.
      const std::uint32_t charCode =
          *code < 128 ? static_cast<std::uint32_t>(std::tolower(static_cast<int>(*code))) : 0;
      s.keyMap[BUTTON_NAMES[index]] = std::make_shared<KeyEntry>(KeyEntry{*code, charCode, false});
    }
    start = comma + 1;
  }
}

// Adding to the stage also brings back a controller that disable() removed. Visibility and touch
// are restored as well, because disable() may have hidden it instead of removing it.
void VirtualCrossController::enable() {
  Statics& s = statics();
  if (!s.instance) {
    s.defaultEnabled = true;
    return;
  }
  auto stage = s.stage.lock();
  if (!stage) return;
  s.instance->setVisible(true);
  s.instance->setTouchable(true);
  stage->addChild(s.instance);
}

// Removal from the stage fires the removed listener, which lets go of held keys; Statics still
// owns the controller, so it survives. Before the controller is on the stage it is only hidden,
// and onFirstAddedToStage sees that and calls here again to remove it.
void VirtualCrossController::disable() {
  Statics& s = statics();
  if (!s.instance) {
    s.defaultEnabled = false;
    return;
  }
  auto stage = s.stage.lock();
  if (stage && s.instance->parent() == stage.get()) {
    stage->removeChild(s.instance.get());
  } else {
    s.instance->setVisible(false);
    s.instance->setTouchable(false);
  }
}

const VirtualCrossController::KeyMap& VirtualCrossController::keyMap() { return statics().keyMap; }
const VirtualCrossController::KeyMap& VirtualCrossController::ARROW() { return statics().arrow; }
bool VirtualCrossController::defaultEnabled() { return statics().defaultEnabled; }

void VirtualCrossController::setTouchable(bool touchable) {
  setMouseEnabled(touchable);
  setMouseChildren(touchable);
}

void VirtualCrossController::onFirstAddedToStage() {
  auto stage = std::static_pointer_cast<runtime::display::Stage>(this->stage()->sharedFromThis());
  statics().stage = stage;
  auto self = std::static_pointer_cast<VirtualCrossController>(sharedFromThis());
  if (!built_) {
    built_ = true;
    // If the art cannot be loaded the controller stays on the stage without a pad. The stage
    // listeners below are still added, but with no touch begun on a pad or button they find
    // nothing to end or move.
    try {
      BitmapTextureAltas atlas(runtime::module::EmbeddedArt::picture(ATLAS_IMAGE),
                               runtime::module::EmbeddedArt::text(ATLAS_DESCRIPTION));
      // The runtime reports every finger as a touch point of its own, with no gestures.
      shell::log::debug("[VirtualCrossController] multitouch input: raw touch points");
      // Has to run before setupButtons, which reads the _scaleX and _scaleY set here. If the atlas
      // lacks a pad picture both stay 1 and the buttons are still made.
      layoutPad(*stage, atlas);
      setupButtons(*stage, atlas);
    } catch (const std::exception& e) {
      shell::log::debug("[VirtualCrossController] no joypad art:", e.what());
    }
    stageMoveListener_ = Listener::bind(self, &VirtualCrossController::movePad);
    stageEndListener_ = Listener::bind(self, &VirtualCrossController::onStageTouchEnd);
    stage->addEventListener(TouchEvent::TOUCH_MOVE, stageMoveListener_);
    stage->addEventListener(TouchEvent::TOUCH_END, stageEndListener_);
    // A controller taken off the stage holds no key down.
    removedListener_ = Listener::bind(
        self, [](VirtualCrossController& controller, Event&) { controller.letGoOfEverything(); });
    addEventListener(Event::REMOVED_FROM_STAGE, removedListener_);
  }
  if (!visible() || !statics().defaultEnabled) disable();
}

void VirtualCrossController::layoutPad(runtime::display::Stage& stage, BitmapTextureAltas& atlas) {
  idle_ = atlas.getBitmap("cross");
  ring_ = atlas.getBitmap("circle");
  auto dotPicture = atlas.getBitmap("dot");
  if (!idle_ || !ring_ || !dotPicture) {
    shell::log::debug("[VirtualCrossController] the atlas lacks cross, circle or dot");
    return;
  }
  dot_ = std::make_shared<Sprite>();
  // Shifting the picture by half its size puts the origin of dot_ at the knob's centre, so its x
  // and y can be compared with center directly.
  dotPicture->setX(-dotPicture->width() / 2);
  dotPicture->setY(-dotPicture->height() / 2);
  dot_->addChild(dotPicture);
  dot_->setMouseEnabled(false);
  dot_->setMouseChildren(false);

  idle_->setX((ring_->width() - idle_->width()) / 2);
  idle_->setY((ring_->height() - idle_->height()) / 2);
  // The centre needs the full ring radius, so it is taken before R shrinks by half the knob, which
  // keeps the knob's edge inside the ring. A ring 200 wide and a knob 60 wide give center (100,
  // 100) and R 70.
  R = ring_->width() / 2;
  center = {R, R};
  R -= dotPicture->width() / 2;

  cross_ = std::make_shared<Sprite>();
  cross_->setName("cross");
  cross_->addChild(idle_);
  addChild(cross_);

  const double W = stage.stageWidth();
  const double H = stage.stageHeight();
  const double FW = stage.fullScreenWidth();
  const double FH = stage.fullScreenHeight();
  const double padHeight = H / 4;
  // Makes the pad keep its shape when the stage is stretched to the full screen. For an 800 by 600
  // stage on 1600 by 900, the height is 150 and the width 150 * 1.333 / 1.778 = 112.5, and both
  // come out as 225 on the screen.
  const double padWidth = padHeight * (W / H) / (FW / FH);
  // Only idle_ is inside cross_ at this point, so the scale follows from the idle picture's size;
  // the ring and knob added during a hold get the same scale.
  cross_->setWidth(padWidth);
  cross_->setHeight(padHeight);
  cross_->setX(10);
  cross_->setY(H - 2 * padHeight - 10);
  _scaleX = cross_->scaleX();
  _scaleY = cross_->scaleY();
  auto self = std::static_pointer_cast<VirtualCrossController>(sharedFromThis());
  padBeginListener_ = Listener::bind(self, &VirtualCrossController::holdPad);
  cross_->addEventListener(TouchEvent::TOUCH_BEGIN, padBeginListener_);
}

void VirtualCrossController::setupButtons(runtime::display::Stage& stage,
                                          BitmapTextureAltas& atlas) {
  buttons_ = std::make_shared<Sprite>();
  buttons_->setName("buttons");
  for (const char* name : ACTION_BUTTONS) {
    // Buttons without a key are not drawn, and the rest close up: with only A and L1 mapped, the
    // two-button placement is used and L1 has index 1.
    if (!entry(name)) continue;
    auto pixels = atlas.getBitmapData("dot");
    if (!pixels) break;
    auto button = std::make_shared<Bitmap>(pixels, true);
    button->setName(name);
    buttons_->addChild(button);
    buttonsArr_.push_back(button);
  }
  if (!buttonsArr_.empty()) {
    const Placement& placement = PLACEMENTS[buttonsArr_.size() - 1];
    const double W = stage.stageWidth();
    const double H = stage.stageHeight();
    for (std::size_t i = 0; i < buttonsArr_.size(); ++i) {
      Bitmap& button = *buttonsArr_[i];
      button.setScaleX(_scaleX * placement.factor);
      button.setScaleY(_scaleY * placement.factor);
      // The scale is set before this call, as width() and height() must give the scaled size that
      // the four-button corners subtract.
      const Point corner =
          placement.corner(static_cast<int>(i), W, H, button.width(), button.height());
      button.setX(corner.x);
      button.setY(corner.y);
    }
  }
  auto self = std::static_pointer_cast<VirtualCrossController>(sharedFromThis());
  buttonsBeginListener_ = Listener::bind(self, &VirtualCrossController::pressButton);
  buttons_->addEventListener(TouchEvent::TOUCH_BEGIN, buttonsBeginListener_);
  addChild(buttons_);
}

void VirtualCrossController::followTouch(const TouchEvent& event) {
  // Converts to the pad's own coordinates, the space in which center and R are kept, so the pad's
  // position and scale need no further care.
  const Point at = cross_->globalToLocal({event.stageX, event.stageY});
  dot_->setX(at.x);
  dot_->setY(at.y);
  updateDotPosition();
}

void VirtualCrossController::holdPad(TouchEvent& event) {
  // A second finger on a held pad is ignored.
  if (padTouch_ || !idle_->parent()) return;
  padTouch_ = event.touchPointID;
  cross_->removeChild(idle_.get());
  cross_->addChild(ring_);
  cross_->addChild(dot_);
  followTouch(event);
  // The direction check starts on the next frame, unless the finger is lifted before.
  const std::uint64_t hold = ++holdGeneration_;
  std::weak_ptr<VirtualCrossController> weak =
      std::static_pointer_cast<VirtualCrossController>(sharedFromThis());
  resources::callLater([weak, hold] {
    auto self = weak.lock();
    if (!self || self->holdGeneration_ != hold || !self->padTouch_) return;
    self->frameListener_ = Listener::bind(
        self, [](VirtualCrossController& controller, Event&) { controller.checkDirection(); });
    // The frame event of this same frame runs the first check.
    self->addEventListener(Event::ENTER_FRAME, self->frameListener_);
  });
}

void VirtualCrossController::movePad(TouchEvent& event) {
  if (padTouch_ == event.touchPointID) followTouch(event);
}

// Beyond R the knob is pulled back along the line to the centre, keeping its direction. With
// center (100, 100) and R 70, a finger at (200, 100) leaves the knob at (170, 100).
void VirtualCrossController::updateDotPosition() {
  dotPosition = {dot_->x(), dot_->y()};
  const double dx = dotPosition.x - center.x;
  const double dy = dotPosition.y - center.y;
  const double distance = std::hypot(dx, dy);
  if (distance > R) {
    dotPosition = {center.x + dx / distance * R, center.y + dy / distance * R};
    dot_->setX(dotPosition.x);
    dot_->setY(dotPosition.y);
  }
}

// Each axis is judged alone against half of R, so diagonals hold two keys. With R 70 the threshold
// is 35: a knob on the rim at 45 degrees is about 49.5 off on both axes and presses both. As this
// runs every frame and press() does not look at the pressed flag, a held direction repeats its
// KEY_DOWN.
void VirtualCrossController::checkDirection() {
  const double t = R / 2;
  const double dx = dotPosition.x - center.x;
  const double dy = dotPosition.y - center.y;
  // The opposite key goes up before a key goes down: never both held.
  const auto axis = [](double offset, double threshold, const char* less, const char* more) {
    if (offset > threshold) {
      release(less);
      press(more);
    } else if (offset < -threshold) {
      release(more);
      press(less);
    } else {
      release(more);
      release(less);
    }
  };
  axis(dx, t, "left", "right");
  axis(dy, t, "up", "down");
}

// Puts the idle picture back and ends the frame checks before the keys go up. Releasing all four
// directions is harmless, since release() skips those not pressed.
void VirtualCrossController::letGoOfPad() {
  padTouch_.reset();
  ++holdGeneration_;
  if (frameListener_) removeEventListener(Event::ENTER_FRAME, frameListener_);
  frameListener_ = nullptr;
  if (ring_ && ring_->parent()) cross_->removeChild(ring_.get());
  if (dot_ && dot_->parent()) cross_->removeChild(dot_.get());
  if (idle_ && !idle_->parent()) cross_->addChild(idle_);
  for (const char* name : {"up", "down", "left", "right"}) release(name);
}

void VirtualCrossController::pressButton(TouchEvent& event) {
  const Point at{event.stageX, event.stageY};
  for (const auto& button : buttonsArr_) {
    // Bounds are taken in stage coordinates to match the event's. They are rectangles, and where
    // two overlap the earlier button in buttonsArr_ wins.
    if (!button->getBounds(stage()).contains(at.x, at.y)) continue;
    // A finger already on a button keeps its press.
    if (buttonTouches_.contains(event.touchPointID)) return;
    buttonTouches_[event.touchPointID] = button->name();
    press(button->name());
    return;
  }
}

void VirtualCrossController::onStageTouchEnd(TouchEvent& event) {
  if (padTouch_ == event.touchPointID) letGoOfPad();
  const auto button = buttonTouches_.find(event.touchPointID);
  if (button == buttonTouches_.end()) return;
  // Copied because the erase below destroys the stored string. The erase comes before the search,
  // or the lifted finger would find its own entry and the key would stay down.
  const std::string name = button->second;
  buttonTouches_.erase(button);
  // Another finger may still hold the same button.
  for (const auto& [touch, held] : buttonTouches_) {
    if (held == name) return;
  }
  release(name);
}

void VirtualCrossController::letGoOfEverything() {
  if (padTouch_) letGoOfPad();
  // Two fingers on one button name it twice, but the first release() clears the pressed flag and
  // the second sends nothing.
  for (const auto& [touch, name] : buttonTouches_) release(name);
  buttonTouches_.clear();
}

// Sends KEY_DOWN on every call, even if the key is already down, so a second finger on the same
// button sends another one. Until a release() has found a focused object, only the stage receives
// it.
void VirtualCrossController::press(const std::string& name) {
  auto key = entry(name);
  if (!key) return;
  key->pressed = true;
  if (auto focus = statics().trustFocus.lock()) sendKey(*focus, KeyboardEvent::KEY_DOWN, *key);
  if (auto stage = statics().stage.lock()) sendKey(*stage, KeyboardEvent::KEY_DOWN, *key);
}

// Sends KEY_UP only for a key that is down, so callers may release freely. The flag is cleared
// before the events go out, so a listener that causes another release of the same key gets no
// second KEY_UP; it is cleared even when the stage is gone.
void VirtualCrossController::release(const std::string& name) {
  auto key = entry(name);
  if (!key || !key->pressed) return;
  key->pressed = false;
  auto stage = statics().stage.lock();
  if (!stage) return;
  if (auto focus = stage->focus()) {
    statics().trustFocus = focus;
    sendKey(*focus, KeyboardEvent::KEY_UP, *key);
  }
  sendKey(*stage, KeyboardEvent::KEY_UP, *key);
}

}  // namespace kit::services
