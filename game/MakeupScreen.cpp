/*
 * Runs the painting of the doll's face: a category button opens its palette, an item there puts a
 * coloured brush in the player's hand, and a press on that brush starts a stroke that paints on
 * pointer moves until release. The handlers are shared, and the CATEGORY table tells them which
 * clips, slot and counter to use. Choices and counters sit in the root's MakeupRecord, while the
 * look clips hold what is painted. Before a change, capture copies both into a step that undo puts
 * back. enter has to come before enable, since it clears the record, the history and leftover
 * stage listeners.
 */
#include "game/MakeupScreen.h"

#include <string>
#include <utility>
#include <vector>

#include "game/GameRoot.h"
#include "game/Look.h"
#include "game/instanceNumber.h"
#include "runtime/animation/Tween.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"

namespace game {

using runtime::display::DisplayObject;
using runtime::display::DisplayObjectContainer;
using runtime::display::MovieClip;
using runtime::events::Event;
using runtime::events::MouseEvent;

// One makeup category: its button and palette frame, item prefix, brush, look clip, choice slot,
// counter and record of how far its pieces were painted.
struct MakeupScreen::Category {
  int number;
  std::string_view prefix;
  std::string_view brush;
  std::string_view look;
  // Index into MakeupRecord::choices.
  int slot;
  // Members of the record are named by pointer, so one handler can write
  // `painted.*category.counter` for whichever category it serves.
  int MakeupRecord::Counters::*counter;
  MakeupRecord::Coverage MakeupRecord::*coverage;
};

// The row order matters: `number` is the row's index plus 1. shownCategory takes the palette's
// frame minus 1 as index, and the pick and paint listeners are found by `number` minus 1.
const std::array<MakeupScreen::Category, MakeupScreen::CATEGORIES> MakeupScreen::CATEGORY = {{
    {1, "eshad", "brush1", "eshade", 0, &MakeupRecord::Counters::eyeShadow,
     &MakeupRecord::eyeShadow},
    {2, "elash", "brush2", "elash1", 1, &MakeupRecord::Counters::eyelashes,
     &MakeupRecord::eyelashes},
    {3, "rouge", "brush3", "rouge", 2, &MakeupRecord::Counters::blush, &MakeupRecord::blush},
    {4, "slips", "brush4", "lips", 3, &MakeupRecord::Counters::lips, &MakeupRecord::lips},
    {5, "elin", "brush5", "elsh1", 11, &MakeupRecord::Counters::facePaint,
     &MakeupRecord::facePaint},
}};

namespace {

// Items start at 2 because an item's number is also the frame of the look and of the brush, and
// frame 1 of a look is bare.
constexpr int FIRST_ITEM = 2;
constexpr int LAST_ITEM = 5;
constexpr std::string_view BUTTON_PREFIX = "facc";

DisplayObject* targetOf(const Event& event) {
  return dynamic_cast<DisplayObject*>(event.currentTarget());
}

// The cast is unchecked, so this may be called with mouse events only.
runtime::geom::Point pointOf(const Event& event) {
  const auto& mouse = static_cast<const MouseEvent&>(event);
  return {mouse.stageX, mouse.stageY};
}

std::string buttonName(int number) { return std::string(BUTTON_PREFIX) + std::to_string(number); }

}  // namespace

MakeupScreen::MakeupScreen(GameRoot& root)
    : Screen(root),
      overListener_(listener(&MakeupScreen::categoryOver)),
      outListener_(listener(&MakeupScreen::categoryOut)),
      buttonListener_(listener(&MakeupScreen::categoryPressed)),
      nextListener_(listener(&MakeupScreen::nextPressed)),
      resetListener_(listener(&MakeupScreen::resetPressed)),
      moveListener_(listener(&MakeupScreen::brushFollowsPointer)),
      upListener_(listener(&MakeupScreen::strokeEnded)),
      undoListener_(listener(&MakeupScreen::undoPressed)) {
  // Each category gets its own listeners, kept in arrays so that the same ones can be removed
  // later. The captured reference stays valid because CATEGORY is static.
  for (std::size_t i = 0; i < CATEGORIES; ++i) {
    const Category& category = CATEGORY[i];
    pickListeners_[i] = listener([this, &category](Event& event) { pick(category, event); });
    brushListeners_[i] = listener([this, &category](Event&) { brushDown(category); });
    paintListeners_[i] = listener([this, &category](Event& event) { paintMove(category, event); });
  }
}

MakeupScreen::~MakeupScreen() = default;

std::shared_ptr<MovieClip> MakeupScreen::control(std::string_view name) const {
  return root_.named({name});
}

std::shared_ptr<MovieClip> MakeupScreen::palette() const { return control("ipn"); }

std::shared_ptr<Look> MakeupScreen::look(const Category& category) const {
  return root_.named<Look>({"doll", category.look});
}

// Item 3 of the blush is the palette's child "rouge3"; the result is null when the palette or that
// child is absent.
std::shared_ptr<MovieClip> MakeupScreen::item(const Category& category, int number) const {
  const auto panel = palette();
  return panel ? std::dynamic_pointer_cast<MovieClip>(
                     panel->getChildByName(std::string(category.prefix) + std::to_string(number)))
               : nullptr;
}

std::shared_ptr<DisplayObject> MakeupScreen::hint() const { return control("hnt"); }

// Palette frame 4 gives CATEGORY[3], the lips. A missing palette or a frame outside the table
// falls back to the first category.
const MakeupScreen::Category& MakeupScreen::shownCategory() const {
  const auto panel = palette();
  const int frame = panel ? panel->currentFrame() : 1;
  return CATEGORY[frame >= 1 && frame <= CATEGORIES ? frame - 1 : 0];
}

// The line is spoken only when the hint goes from hidden to shown, so asking for a hint already on
// screen does not repeat it.
void MakeupScreen::setHint(bool shown) {
  const auto h = hint();
  if (!h) return;
  if (shown && !h->visible()) root_.voice().say(HINT_LINE);
  h->setVisible(shown);
}

// The old channel stops before a new one starts, so two loops never overlap. While the game is
// muted no channel is kept.
void MakeupScreen::brushSound(bool on) {
  if (brushSound_) brushSound_->stop();
  brushSound_.reset();
  if (!on || root_.state().soundPaused) return;
  if (const auto swish = root_.librarySound(BRUSH_SOUND)) brushSound_ = swish->play(0, BRUSH_LOOPS);
}

// Replaces the object's whole filter list, so turning the glow off removes any other filter too.
void MakeupScreen::glow(DisplayObject& object, bool on) const {
  object.setFilters(on ? std::vector{root_.state().highlight}
                       : std::vector<runtime::display::GlowFilter>{});
}

void MakeupScreen::enter() {
  root_.stop();
  root_.raiseCurtain();
  if (const auto eye = root_.named({"doll", "eye"})) eye->gotoAndStop(1);
  for (const Category& category : CATEGORY)
    if (const auto clip = look(category)) clip->hideGuides();
  // Set up here because glow copies this filter onto whatever it lights.
  root_.state().highlight = {GLOW_COLOR, 1, 6, 6, GLOW_STRENGTH, GLOW_QUALITY, false};
  root_.state().makeup.brushHeld = false;
  setHint(false);
  // An invisible fill round the badge takes the touches its art is too small for.
  if (const auto reset = root_.named({"ipn", "rstbtn"})) {
    auto& area = reset->graphics();
    area.clear();
    area.beginFill(0, 0);
    // RESET_TOUCH_SIZE is a diameter, hence the half.
    area.drawCircle(0, 0, RESET_TOUCH_SIZE / 2);
    area.endFill();
  }
  for (int i = 1; i <= CATEGORIES; ++i) {
    if (const auto button = control(buttonName(i))) {
      button->addEventListener(MouseEvent::MOUSE_OVER, overListener_);
      button->addEventListener(MouseEvent::MOUSE_OUT, outListener_);
    }
  }
  root_.state().makeup.stroking = false;
  strokeStart_.reset();
  brushSound(false);
  root_.state().makeup.painted = {};
  // A visit left mid-stroke leaves nothing listening on the stage.
  if (const auto stage = root_.stage()) {
    stage->removeEventListener(MouseEvent::MOUSE_MOVE, moveListener_);
    stage->removeEventListener(MouseEvent::MOUSE_UP, upListener_);
    for (const auto& paint : paintListeners_)
      stage->removeEventListener(MouseEvent::MOUSE_MOVE, paint);
  }
  for (std::size_t i = 0; i < CATEGORIES; ++i) listen({CATEGORY[i].brush}, brushListeners_[i]);
  // Emptied on each entry, so a look that is bare when the player presses next leaves no coverage
  // from an earlier visit.
  for (const Category& category : CATEGORY) root_.state().makeup.*category.coverage = {};
  // Steps from an earlier visit describe looks that no longer stand, so undo must not reach them.
  history_.clear();
  showUndoable();
}

// Category presses, next and undo wait for this call; the palette's items wait longer, until
// listenToPalette.
void MakeupScreen::enable() {
  listenButtons(true);
  listen({"nxtfbtn"}, nextListener_);
  listen({UNDO}, undoListener_);
}

void MakeupScreen::listenButtons(bool presses) {
  for (int i = 1; i <= CATEGORIES; ++i) {
    const std::string name = buttonName(i);
    if (presses) {
      listen({name}, buttonListener_);
    } else {
      unlisten({name}, buttonListener_);
    }
  }
}

void MakeupScreen::categoryOver(Event& event) {
  if (DisplayObject* button = targetOf(event)) glow(*button, true);
}

// Which button was left does not matter: the glow goes from every category button, then returns to
// the open category if the palette is on screen, which x above 0 tells.
void MakeupScreen::categoryOut(Event&) {
  for (int i = 1; i <= CATEGORIES; ++i)
    if (const auto button = control(buttonName(i))) glow(*button, false);
  const auto panel = palette();
  if (!panel || panel->x() <= 0) return;
  if (const auto current = control(buttonName(panel->currentFrame()))) glow(*current, true);
}

// A press on "facc3" stores 3 and turns the palette to frame 3. From here until an item is picked,
// pressedNumber holds a category's number and not a colour's.
void MakeupScreen::categoryPressed(Event& event) {
  DisplayObject* pressed = targetOf(event);
  if (!pressed) return;
  root_.clpSound(CATEGORY_SOUND);
  root_.state().pressedNumber = instanceNumber(pressed->name(), BUTTON_PREFIX).value_or(0);
  const auto panel = palette();
  if (!panel) return;
  panel->gotoAndStop(root_.state().pressedNumber);
  for (int i = 1; i <= CATEGORIES; ++i) {
    if (const auto button = control(buttonName(i))) {
      button->gotoAndStop(1);
      glow(*button, false);
    }
  }
  // Fetched again by name because the event's target is a plain DisplayObject, which has no frames
  // to turn.
  if (const auto button = control(pressed->name())) {
    button->gotoAndStop(2);
    glow(*button, true);
  }
  hideStartedGuides();
  if (root_.state().makeup.brushHeld) dropBrush();
  // A palette still parked off the left edge slides in first. The category buttons stay deaf
  // meanwhile, so a second press cannot start another slide; listenToPalette gives them back.
  if (panel->x() < 0) {
    listenButtons(false);
    std::weak_ptr<GameRoot> weak = root_.self();
    runtime::animation::Tween::to(panel, PALETTE_SECONDS, {{"x", PALETTE_X}})
        ->onComplete([this, weak] {
          // The slide may end after the root is gone or has moved to another screen. The weak
          // pointer is tested first because root_ may be used only while the root lives.
          if (weak.lock() && root_.currentFrame() == GameRoot::MAKEUP) listenToPalette();
        });
  } else {
    listenToPalette();
  }
}

// Has to follow the palette's frame change, since both the category and the item names are taken
// from the frame shown.
void MakeupScreen::listenToPalette() {
  listenButtons(true);
  const Category& category = shownCategory();
  for (int number = FIRST_ITEM; number <= LAST_ITEM; ++number) {
    const std::string name = std::string(category.prefix) + std::to_string(number);
    listen({"ipn", name}, pickListeners_[category.number - 1]);
  }
  listen({"ipn", "rstbtn"}, resetListener_);
}

void MakeupScreen::pick(const Category& category, Event& event) {
  DisplayObject* pressed = targetOf(event);
  if (!pressed) return;
  root_.clpSound(COLOUR_SOUND);
  root_.state().pressedNumber = instanceNumber(pressed->name(), category.prefix).value_or(0);
  const auto brush = control(category.brush);
  if (!brush) return;
  // Captured before the brush, choice, counter and look change, so that undo returns to how they
  // stood before the pick.
  remember(capture());
  // Another colour of the same category keeps the brush in hand; a brush of another category is
  // put down first, or two would be out at once.
  if (root_.state().makeup.brushHeld && root_.state().makeup.brush != brush) dropBrush();
  brush->setVisible(true);
  // The brush's frame n wears the colour of item n on its tip.
  brush->gotoAndStop(root_.state().pressedNumber);
  brush->startDrag(true);
  root_.state().makeup.brush = brush;
  root_.state().makeup.brushHeld = true;
  root_.state().makeup.choices[category.slot] = root_.state().pressedNumber;
  // The look restarts unpainted below, so its count of painted pieces has to start from 0 as well.
  root_.state().makeup.painted.*category.counter = 0;
  setHint(true);
  glowItems(category, root_.state().pressedNumber);
  // Clears the guides of the other looks before this one shows its own, so one set is visible at a
  // time.
  hideStartedGuides();
  restartLook(category, root_.state().pressedNumber);
  if (const auto clip = look(category)) clip->showGuides();
  if (const auto stage = root_.stage())
    stage->addEventListener(MouseEvent::MOUSE_MOVE, moveListener_);
}

// A `lit` outside the item numbers, such as 0 after a reset or 1 for a bare look, turns every
// item's glow off.
void MakeupScreen::glowItems(const Category& category, int lit) {
  for (int number = FIRST_ITEM; number <= LAST_ITEM; ++number)
    if (const auto choice = item(category, number)) glow(*choice, number == lit);
}

// Going by way of frame 1 means the look frame is entered anew even when the same colour is picked
// again, so startLook runs and clears the paint.
void MakeupScreen::restartLook(const Category& category, int frame) {
  if (const auto clip = look(category)) {
    clip->gotoAndStop(1);
    clip->gotoAndStop(frame);
  }
}

void MakeupScreen::hideStartedGuides() {
  for (const Category& category : CATEGORY) {
    if (const auto clip = look(category); clip && !clip->bare()) clip->hideGuides();
  }
}

// The record keeps its pointer to the brush, so brushHeld is what tells whether one is in hand.
// Calling this with no brush taken up yet is allowed.
void MakeupScreen::dropBrush() {
  root_.state().makeup.brushHeld = false;
  if (const auto& brush = root_.state().makeup.brush) {
    brush->stopDrag();
    brush->setVisible(false);
    brush->setX(BRUSH_PARK_X);
  }
  if (const auto stage = root_.stage())
    stage->removeEventListener(MouseEvent::MOUSE_MOVE, moveListener_);
}

// Hides the held brush over a control, so that it does not cover what the player is about to
// press, and shows it again elsewhere. Most controls are tested against the pointer. The logo and
// the mute button are tested against the brush itself, which can touch them before the pointer
// does.
void MakeupScreen::brushFollowsPointer(Event& event) {
  const auto& brush = root_.state().makeup.brush;
  if (!root_.state().makeup.brushHeld || !brush) return;
  const auto [x, y] = pointOf(event);
  bool overControl = false;
  const auto panel = palette();
  // Absent controls stand in the list as null and are skipped by the test below.
  std::vector<std::shared_ptr<DisplayObject>> pointed = {
      panel ? panel->getChildByName("rstbtn") : nullptr, control("morbtn"), control("nxtfbtn"),
      control(UNDO)};
  for (int i = 1; i <= CATEGORIES; ++i) pointed.push_back(control(buttonName(i)));
  // The hint's speaker, while the hint shows.
  if (const auto shown = hint(); shown && shown->visible())
    pointed.push_back(root_.named<DisplayObject>({"hnt", "spkbtn"}));
  for (const auto& object : pointed)
    overControl = overControl || (object && object->hitTestPoint(x, y, true));
  for (const auto& object : {std::static_pointer_cast<DisplayObject>(control("logo_mc")),
                             std::static_pointer_cast<DisplayObject>(root_.muteButton())})
    overControl = overControl || (object && brush->hitTestObject(*object));
  brush->setVisible(!overControl);
}

// Starts a stroke. The held brush lies under the pointer and so receives presses meant for a
// palette item beneath it; the loop therefore tests each item and treats a hit as a change of
// colour. With colour 2 in use and the pointer over item 4, the choice, the brush and the look all
// go to 4 and the counter returns to 0.
void MakeupScreen::brushDown(const Category& category) {
  const auto stage = root_.stage();
  if (!stage) return;
  // Taken before the loop can switch colour; it is stored only if a switch happens.
  const MakeupHistory::Step before = capture();
  bool switched = false;
  root_.state().makeup.stroking = true;
  brushSound(true);
  stage->addEventListener(MouseEvent::MOUSE_UP, upListener_);
  stage->addEventListener(MouseEvent::MOUSE_MOVE, paintListeners_[category.number - 1]);
  const runtime::geom::Point pointer = stage->pointer();
  for (int number = FIRST_ITEM; number <= LAST_ITEM; ++number) {
    const auto choice = item(category, number);
    if (!choice) continue;
    glow(*choice, false);
    if (number == root_.state().pressedNumber || !choice->hitTestPoint(pointer.x, pointer.y, true))
      continue;
    // Should the pointer touch two overlapping items, only one undo step is kept.
    if (!switched) remember(before);
    switched = true;
    root_.clpSound(COLOUR_SOUND);
    root_.state().pressedNumber = number;
    root_.state().makeup.choices[category.slot] = number;
    glow(*choice, true);
    if (root_.state().makeup.brush) root_.state().makeup.brush->gotoAndStop(number);
    root_.state().makeup.painted.*category.counter = 0;
    setHint(true);
    if (const auto clip = look(category)) {
      clip->gotoAndStop(number);
      clip->showGuides();
    }
  }
  // The loop has put out the items' glow, so the recorded choice is lit again whether or not the
  // colour changed.
  if (const auto chosen = item(category, root_.state().makeup.choices[category.slot]))
    glow(*chosen, true);
  // Captured after a possible switch, so the change of colour and the paint that follows are taken
  // back separately.
  strokeStart_ = capture();
}

// Paints under the pointer and adds up the pieces finished. For a look of two pieces the counter
// goes from 0 to 1 to 2, and on reaching pieceCount the marks and the hint disappear. The count is
// right only if the counter was zeroed or restored together with the look.
void MakeupScreen::paintMove(const Category& category, Event& event) {
  if (!root_.state().makeup.stroking) return;
  const auto clip = look(category);
  if (!clip || clip->bare()) return;
  int& counter = root_.state().makeup.painted.*category.counter;
  counter += clip->paint(pointOf(event));
  if (counter == clip->pieceCount()) {
    clip->hideUnfinishedMarks();
    setHint(false);
  }
  // The eyelashes lose the hint on any move once their guide is gone.
  const auto guide = clip->getChildByName("ou1");
  if (category.slot == CATEGORY[1].slot && guide && !guide->visible()) setHint(false);
}

// Listens on the stage, so a release away from the brush ends the stroke too. Only the looks are
// compared: a press that painted nothing adds no undo step.
void MakeupScreen::strokeEnded(Event&) {
  root_.state().makeup.stroking = false;
  brushSound(false);
  // A stroke that painted something is a step of its own.
  if (strokeStart_ && strokeStart_->looks != capture().looks) remember(std::move(*strokeStart_));
  strokeStart_.reset();
  if (const auto stage = root_.stage()) {
    stage->removeEventListener(MouseEvent::MOUSE_UP, upListener_);
    // Removes the paint listener of each category, which spares remembering whose stroke it was.
    for (const auto& paint : paintListeners_)
      stage->removeEventListener(MouseEvent::MOUSE_MOVE, paint);
  }
}

// Bares the shown category only. Its counter is left alone, since paintMove ignores a bare look
// and the next pick sets the counter to 0.
void MakeupScreen::resetPressed(Event&) {
  const Category& category = shownCategory();
  remember(capture());
  setHint(false);
  root_.clpSound("clk");
  if (const auto clip = look(category)) {
    clip->gotoAndStop(1);
    clip->hideGuides();
  }
  root_.state().makeup.choices[category.slot] = 1;
  dropBrush();
  glowItems(category, 0);
}

// Stores how far each look is painted, for the later dolls to repeat. Bare looks are skipped and
// keep the empty coverage that enter gave them; the choices are already up to date from picking.
void MakeupScreen::nextPressed(Event&) {
  for (const Category& category : CATEGORY) {
    const auto clip = look(category);
    if (!clip || clip->bare()) continue;
    clip->hideGuides();
    root_.state().makeup.*category.coverage = clip->coverage();
  }
  // The level select opens the dress-up next.
  root_.state().level = 2;
  root_.clpSound("clk");
  if (root_.state().makeup.brushHeld) dropBrush();
  // Keeps a second press from lowering the curtain again.
  unlisten({"nxtfbtn"}, nextListener_);
  root_.lowerCurtain();
}

// A look that is absent keeps the default state: frame 1, no coverage, no marks.
MakeupHistory::Step MakeupScreen::capture() const {
  MakeupHistory::Step step;
  for (std::size_t i = 0; i < CATEGORIES; ++i) {
    if (const auto clip = look(CATEGORY[i]))
      step.looks[i] = {clip->currentFrame(), clip->coverage(), clip->marksShown()};
  }
  const MakeupRecord& makeup = root_.state().makeup;
  step.choices = makeup.choices;
  step.painted = makeup.painted;
  step.pressedNumber = root_.state().pressedNumber;
  const auto h = hint();
  step.hint = h && h->visible();
  return step;
}

// Steps are pushed through here so that the undo button's dimming follows the history.
void MakeupScreen::remember(MakeupHistory::Step step) {
  history_.push(std::move(step));
  showUndoable();
}

// Puts back a captured step. The order within a look is fixed: entering the frame runs startLook,
// which unpaints it, so coverage and marks have to come after. Passing frame 1 forces that fresh
// start even when the frame number is unchanged.
void MakeupScreen::restore(const MakeupHistory::Step& step) {
  MakeupRecord& makeup = root_.state().makeup;
  for (std::size_t i = 0; i < CATEGORIES; ++i) {
    const Category& category = CATEGORY[i];
    const auto clip = look(category);
    if (!clip) continue;
    const MakeupHistory::LookState& state = step.looks[i];
    clip->gotoAndStop(1);
    clip->gotoAndStop(state.frame);
    clip->cover(state.coverage);
    clip->showMarks(state.marks);
    // A held brush wears its look's colour; with that colour taken back it is put down.
    if (makeup.brushHeld && makeup.brush && makeup.brush == control(category.brush) &&
        makeup.brush->currentFrame() != state.frame)
      dropBrush();
  }
  makeup.choices = step.choices;
  // Goes back together with the coverage. If undo returns a two-piece look from 2 painted pieces
  // to 1, painting one more brings the counter to 2 and completes it again.
  makeup.painted = step.painted;
  root_.state().pressedNumber = step.pressedNumber;
  // Speaks the hint line again if the step had the hint showing and it is now hidden.
  setHint(step.hint);
  const Category& shown = shownCategory();
  glowItems(shown, makeup.choices[shown.slot]);
}

// The step is taken off for good, so there is no redo. With an empty history the press does
// nothing, not even a sound.
void MakeupScreen::undoPressed(Event&) {
  const auto step = history_.pop();
  if (!step) return;
  root_.clpSound(UNDO_SOUND);
  restore(*step);
  showUndoable();
}

// Only the look of the button changes; it goes on listening, and undoPressed deals with the empty
// case.
void MakeupScreen::showUndoable() {
  if (const auto undo = control(UNDO)) undo->setAlpha(history_.size() > 0 ? 1 : UNDO_IDLE_ALPHA);
}

// Repeats the recorded makeup on another doll, needing only the record and that doll's clips. The
// frame comes first because entering it unpaints the look. With choices[3] at 4 and lips coverage
// {1, 0}, the lips show look 4 with the first piece painted and the second bare.
void MakeupScreen::showMakeup(const GameRoot& root, DisplayObjectContainer& doll) {
  if (const auto eye = std::dynamic_pointer_cast<MovieClip>(doll.getChildByName("eye")))
    eye->gotoAndStop(1);
  const MakeupRecord& record = root.state().makeup;
  for (const Category& category : CATEGORY) {
    const auto clip = std::dynamic_pointer_cast<Look>(doll.getChildByName(category.look));
    if (!clip) continue;
    clip->gotoAndStop(record.choices[category.slot]);
    if (!clip->bare()) clip->cover(record.*category.coverage);
  }
}

}  // namespace game
