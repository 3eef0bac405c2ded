#include "game/MakeupScreen.h"

#include <string>
#include <vector>

#include "game/BlushLook.h"
#include "game/GameRoot.h"
#include "game/PaintLook.h"
#include "game/instanceNumber.h"
#include "runtime/animation/Tween.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"

namespace game {

using runtime::display::DisplayObject;
using runtime::display::DisplayObjectContainer;
using runtime::display::MovieClip;
using runtime::events::Event;
using runtime::events::MouseEvent;

// One makeup category: its button and palette frame, item prefix, brush, look clip, choice slot,
// counter and record of painted pieces (the blush records its cheeks in obj3xArr/obj3yArr).
struct MakeupScreen::Category {
  int number;
  std::string_view prefix;
  std::string_view brush;
  std::string_view look;
  int slot;
  int GameRoot::*counter;
  std::vector<double> GameRoot::*xs;
  std::vector<double> GameRoot::*ys;
};

const std::array<MakeupScreen::Category, MakeupScreen::CATEGORIES> MakeupScreen::CATEGORY = {{
    {1, "eshad", "brush1", "eshade", 0, &GameRoot::numcount4, &GameRoot::obj2xArr,
     &GameRoot::obj2yArr},
    {2, "elash", "brush2", "elash1", 1, &GameRoot::numcount2, &GameRoot::obj1xArr,
     &GameRoot::obj1yArr},
    {3, "rouge", "brush3", "rouge", 2, &GameRoot::numcount1, &GameRoot::obj3xArr,
     &GameRoot::obj3yArr},
    {4, "slips", "brush4", "lips", 3, &GameRoot::numcount, &GameRoot::obj4xArr,
     &GameRoot::obj4yArr},
    {5, "elin", "brush5", "elsh1", 11, &GameRoot::numcount5, &GameRoot::obj5xArr,
     &GameRoot::obj5yArr},
}};

namespace {

constexpr int FIRST_ITEM = 2;
constexpr int LAST_ITEM = 5;
constexpr std::string_view BUTTON_PREFIX = "facc";

DisplayObject* targetOf(const Event& event) {
  return dynamic_cast<DisplayObject*>(event.currentTarget());
}

runtime::geom::Point pointOf(const Event& event) {
  const auto& mouse = static_cast<const MouseEvent&>(event);
  return {mouse.stageX, mouse.stageY};
}

std::string buttonName(int number) { return std::string(BUTTON_PREFIX) + std::to_string(number); }

}  // namespace

MakeupScreen::MakeupScreen(GameRoot& root)
    : Screen(root),
      overListener_(listener(&MakeupScreen::faccovrfun)),
      outListener_(listener(&MakeupScreen::faccoutfun)),
      buttonListener_(listener(&MakeupScreen::faccdwnfun)),
      nextListener_(listener(&MakeupScreen::nxtfbtnsdfunyt)),
      resetListener_(listener(&MakeupScreen::rstbtnfuny)),
      moveListener_(listener(&MakeupScreen::mvnsdfunyt)),
      upListener_(listener(&MakeupScreen::fjhdehfdhfhdjdd)),
      pickListeners_{listener(&MakeupScreen::eshadsfunyt), listener(&MakeupScreen::elashsfunyt),
                     listener(&MakeupScreen::rougefunyt), listener(&MakeupScreen::slipsfunyt),
                     listener(&MakeupScreen::elinfunyt)},
      brushListeners_{listener(&MakeupScreen::brush1dwnfun), listener(&MakeupScreen::brush2dwnfun),
                      listener(&MakeupScreen::brush3dwnfun), listener(&MakeupScreen::brush4dwnfun),
                      listener(&MakeupScreen::brush5dwnfun)},
      paintListeners_{listener(&MakeupScreen::hfjklfjfjjfkjfkofkflk),
                      listener(&MakeupScreen::ghhfhfhfgfgfgfgfgfg),
                      listener(&MakeupScreen::dgfgrgfgfgfgfgfgfgf),
                      listener(&MakeupScreen::kjshdjhsjdhskjrgr),
                      listener(&MakeupScreen::djfdhkjhfdjdjjdkkdkdld)} {}

MakeupScreen::~MakeupScreen() = default;

std::shared_ptr<MovieClip> MakeupScreen::control(std::string_view name) const {
  return root_.named({name});
}

std::shared_ptr<MovieClip> MakeupScreen::palette() const { return control("ipn"); }

std::shared_ptr<MovieClip> MakeupScreen::look(const Category& category) const {
  return root_.named({"doll", category.look});
}

std::shared_ptr<MovieClip> MakeupScreen::item(const Category& category, int number) const {
  const auto panel = palette();
  return panel ? std::dynamic_pointer_cast<MovieClip>(
                     panel->getChildByName(std::string(category.prefix) + std::to_string(number)))
               : nullptr;
}

std::shared_ptr<DisplayObject> MakeupScreen::hint() const { return control("hnt"); }

const MakeupScreen::Category& MakeupScreen::shownCategory() const {
  const auto panel = palette();
  const int frame = panel ? panel->currentFrame() : 1;
  return CATEGORY[frame >= 1 && frame <= CATEGORIES ? frame - 1 : 0];
}

void MakeupScreen::setHint(bool shown) {
  if (const auto h = hint()) h->setVisible(shown);
}

void MakeupScreen::glow(DisplayObject& object, bool on) const {
  object.setFilters(on ? std::vector{root_.glw} : std::vector<runtime::display::GlowFilter>{});
}

void MakeupScreen::enter() {
  root_.stop();
  root_.tweedsfun();
  if (const auto eye = root_.named({"doll", "eye"})) eye->gotoAndStop(1);
  if (const auto shadow = std::dynamic_pointer_cast<PaintLook>(look(CATEGORY[0])))
    shadow->hideGuides();
  if (const auto blush = std::dynamic_pointer_cast<BlushLook>(look(CATEGORY[2])))
    blush->hideGuides();
  if (const auto lips = std::dynamic_pointer_cast<PaintLook>(look(CATEGORY[3]))) lips->hideGuides();
  root_.glw = {GLOW_COLOR, 1, 6, 6, GLOW_STRENGTH, GLOW_QUALITY, false};
  root_.dummcId = 0;
  setHint(false);
  for (int i = 1; i <= CATEGORIES; ++i) {
    if (const auto button = control(buttonName(i))) {
      button->addEventListener(MouseEvent::MOUSE_OVER, overListener_);
      button->addEventListener(MouseEvent::MOUSE_OUT, outListener_);
    }
  }
  root_.g1 = false;
  for (int GameRoot::*counter : {&GameRoot::numcount, &GameRoot::numcount1, &GameRoot::numcount2,
                                 &GameRoot::numcount3, &GameRoot::numcount4, &GameRoot::numcount5,
                                 &GameRoot::numcount6, &GameRoot::numcount7, &GameRoot::numcount8})
    root_.*counter = 0;
  // A visit left mid-stroke leaves nothing listening on the stage.
  if (const auto stage = root_.stage()) {
    stage->removeEventListener(MouseEvent::MOUSE_MOVE, moveListener_);
    stage->removeEventListener(MouseEvent::MOUSE_UP, upListener_);
    for (const auto& paint : paintListeners_)
      stage->removeEventListener(MouseEvent::MOUSE_MOVE, paint);
  }
  for (std::size_t i = 0; i < CATEGORIES; ++i) listen({CATEGORY[i].brush}, brushListeners_[i]);
  for (std::vector<double> GameRoot::*record :
       {&GameRoot::obj1xArr, &GameRoot::obj1yArr, &GameRoot::obj2xArr, &GameRoot::obj2yArr,
        &GameRoot::obj4xArr, &GameRoot::obj4yArr, &GameRoot::obj5xArr, &GameRoot::obj5yArr})
    (root_.*record).clear();
  root_.obj3xArr = {0};
  root_.obj3yArr = {0};
}

void MakeupScreen::enable() {
  listenButtons(true);
  listen({"nxtfbtn"}, nextListener_);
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

void MakeupScreen::faccovrfun(Event& event) {
  if (DisplayObject* button = targetOf(event)) glow(*button, true);
}

void MakeupScreen::faccoutfun(Event&) {
  for (int i = 1; i <= CATEGORIES; ++i)
    if (const auto button = control(buttonName(i))) glow(*button, false);
  const auto panel = palette();
  if (!panel || panel->x() <= 0) return;
  if (const auto current = control(buttonName(panel->currentFrame()))) glow(*current, true);
}

void MakeupScreen::faccdwnfun(Event& event) {
  DisplayObject* pressed = targetOf(event);
  if (!pressed) return;
  root_.clpSound("clk");
  root_.sno = instanceNumber(pressed->name(), BUTTON_PREFIX).value_or(0);
  const auto panel = palette();
  if (!panel) return;
  panel->gotoAndStop(root_.sno);
  for (int i = 1; i <= CATEGORIES; ++i) {
    if (const auto button = control(buttonName(i))) {
      button->gotoAndStop(1);
      glow(*button, false);
    }
  }
  if (const auto button = control(pressed->name())) {
    button->gotoAndStop(2);
    glow(*button, true);
  }
  hideStartedGuides();
  if (root_.dummcId == 1) dropBrush();
  if (panel->x() < 0) {
    listenButtons(false);
    std::weak_ptr<GameRoot> weak = root_.self();
    runtime::animation::Tween::to(panel, PALETTE_SECONDS, {{"x", PALETTE_X}})
        ->onComplete([this, weak] {
          if (weak.lock() && root_.currentFrame() == GameRoot::MAKEUP) lisitmfun();
        });
  } else {
    lisitmfun();
  }
}

void MakeupScreen::lisitmfun() {
  listenButtons(true);
  const Category& category = shownCategory();
  for (int number = FIRST_ITEM; number <= LAST_ITEM; ++number) {
    const std::string name = std::string(category.prefix) + std::to_string(number);
    listen({"ipn", name}, pickListeners_[category.number - 1]);
  }
  listen({"ipn", "rstbtn"}, resetListener_);
}

void MakeupScreen::eshadsfunyt(Event& event) { pick(CATEGORY[0], event); }
void MakeupScreen::elashsfunyt(Event& event) { pick(CATEGORY[1], event); }
void MakeupScreen::rougefunyt(Event& event) { pick(CATEGORY[2], event); }
void MakeupScreen::slipsfunyt(Event& event) { pick(CATEGORY[3], event); }
void MakeupScreen::elinfunyt(Event& event) { pick(CATEGORY[4], event); }

void MakeupScreen::pick(const Category& category, Event& event) {
  DisplayObject* pressed = targetOf(event);
  if (!pressed) return;
  root_.clpSound("clk");
  root_.sno = instanceNumber(pressed->name(), category.prefix).value_or(0);
  const auto brush = control(category.brush);
  if (!brush) return;
  if (root_.dummcId == 1 && root_.dummc != brush) dropBrush();
  brush->setVisible(true);
  // The brush's frame n wears the colour of item n on its tip.
  brush->gotoAndStop(root_.sno);
  brush->startDrag(true);
  root_.dummc = brush;
  root_.dummcId = 1;
  root_.bunacedsarr[category.slot] = root_.sno;
  root_.*category.counter = 0;
  setHint(true);
  glowItems(category, root_.sno);
  hideStartedGuides();
  restartLook(category, root_.sno);
  showGuides(category);
  if (const auto stage = root_.stage())
    stage->addEventListener(MouseEvent::MOUSE_MOVE, moveListener_);
}

void MakeupScreen::glowItems(const Category& category, int lit) {
  for (int number = FIRST_ITEM; number <= LAST_ITEM; ++number)
    if (const auto choice = item(category, number)) glow(*choice, number == lit);
}

void MakeupScreen::restartLook(const Category& category, int frame) {
  if (const auto clip = look(category)) {
    clip->gotoAndStop(1);
    clip->gotoAndStop(frame);
  }
}

void MakeupScreen::hideGuides(const Category& category) {
  const auto clip = look(category);
  if (const auto paint = std::dynamic_pointer_cast<PaintLook>(clip)) paint->hideGuides();
  if (const auto blush = std::dynamic_pointer_cast<BlushLook>(clip)) blush->hideGuides();
}

void MakeupScreen::showGuides(const Category& category) {
  const auto clip = look(category);
  if (const auto paint = std::dynamic_pointer_cast<PaintLook>(clip)) paint->showGuides();
  if (const auto blush = std::dynamic_pointer_cast<BlushLook>(clip)) blush->showGuides();
}

void MakeupScreen::hideStartedGuides() {
  for (const Category& category : CATEGORY) {
    const auto clip = look(category);
    if (clip && clip->currentFrame() > 1) hideGuides(category);
  }
}

void MakeupScreen::dropBrush() {
  root_.dummcId = 0;
  if (const auto& brush = root_.dummc) {
    brush->stopDrag();
    brush->setVisible(false);
    brush->setX(BRUSH_PARK_X);
  }
  if (const auto stage = root_.stage())
    stage->removeEventListener(MouseEvent::MOUSE_MOVE, moveListener_);
}

void MakeupScreen::mvnsdfunyt(Event& event) {
  const auto& brush = root_.dummc;
  if (root_.dummcId != 1 || !brush) return;
  const auto [x, y] = pointOf(event);
  bool overControl = false;
  const auto panel = palette();
  std::vector<std::shared_ptr<DisplayObject>> pointed = {
      panel ? panel->getChildByName("rstbtn") : nullptr, control("morbtn"), control("nxtfbtn")};
  for (int i = 1; i <= CATEGORIES; ++i) pointed.push_back(control(buttonName(i)));
  for (const auto& object : pointed)
    overControl = overControl || (object && object->hitTestPoint(x, y, true));
  for (const auto& object : {std::static_pointer_cast<DisplayObject>(control("logo_mc")),
                             std::static_pointer_cast<DisplayObject>(root_.muteButton())})
    overControl = overControl || (object && brush->hitTestObject(*object));
  brush->setVisible(!overControl);
}

void MakeupScreen::brush1dwnfun(Event&) { brushDown(CATEGORY[0]); }
void MakeupScreen::brush2dwnfun(Event&) { brushDown(CATEGORY[1]); }
void MakeupScreen::brush3dwnfun(Event&) { brushDown(CATEGORY[2]); }
void MakeupScreen::brush4dwnfun(Event&) { brushDown(CATEGORY[3]); }
void MakeupScreen::brush5dwnfun(Event&) { brushDown(CATEGORY[4]); }

void MakeupScreen::brushDown(const Category& category) {
  const auto stage = root_.stage();
  if (!stage) return;
  root_.g1 = true;
  stage->addEventListener(MouseEvent::MOUSE_UP, upListener_);
  stage->addEventListener(MouseEvent::MOUSE_MOVE, paintListeners_[category.number - 1]);
  const runtime::geom::Point pointer = stage->pointer();
  for (int number = FIRST_ITEM; number <= LAST_ITEM; ++number) {
    const auto choice = item(category, number);
    if (!choice) continue;
    glow(*choice, false);
    if (number == root_.sno || !choice->hitTestPoint(pointer.x, pointer.y, true)) continue;
    root_.clpSound("clk");
    root_.sno = number;
    root_.bunacedsarr[category.slot] = number;
    glow(*choice, true);
    if (root_.dummc) root_.dummc->gotoAndStop(number);
    root_.*category.counter = 0;
    setHint(true);
    if (const auto clip = look(category)) clip->gotoAndStop(number);
    showGuides(category);
  }
  if (const auto chosen = item(category, root_.bunacedsarr[category.slot])) glow(*chosen, true);
}

void MakeupScreen::hfjklfjfjjfkjfkofkflk(Event& event) {
  if (root_.g1) paintAt(CATEGORY[0], pointOf(event));
}
void MakeupScreen::ghhfhfhfgfgfgfgfgfg(Event& event) {
  if (root_.g1) paintAt(CATEGORY[1], pointOf(event));
}
void MakeupScreen::dgfgrgfgfgfgfgfgfgf(Event& event) {
  if (root_.g1) paintAt(CATEGORY[2], pointOf(event));
}
void MakeupScreen::kjshdjhsjdhskjrgr(Event& event) {
  if (root_.g1) paintAt(CATEGORY[3], pointOf(event));
}
void MakeupScreen::djfdhkjhfdjdjjdkkdkdld(Event& event) {
  if (root_.g1) paintAt(CATEGORY[4], pointOf(event));
}

void MakeupScreen::paintAt(const Category& category, const runtime::geom::Point& point) {
  const auto clip = look(category);
  if (!clip || clip->currentFrame() <= 1) return;
  int& counter = root_.*category.counter;
  if (const auto blush = std::dynamic_pointer_cast<BlushLook>(clip)) {
    counter += blush->paint(point);
    if (counter == 2) {
      blush->hideGuides();
      setHint(false);
    }
    return;
  }
  const auto paint = std::dynamic_pointer_cast<PaintLook>(clip);
  if (!paint) return;
  counter += paint->paint(point);
  if (counter == paint->pieceCount()) {
    paint->hideGuides();
    paint->hideMarking();
    setHint(false);
  }
  // The eyelashes lose the hint on any move once their guide is gone.
  const auto guide = paint->getChildByName("ou1");
  if (category.slot == CATEGORY[1].slot && guide && !guide->visible()) setHint(false);
}

void MakeupScreen::fjhdehfdhfhdjdd(Event&) {
  root_.g1 = false;
  if (const auto stage = root_.stage()) {
    stage->removeEventListener(MouseEvent::MOUSE_UP, upListener_);
    for (const auto& paint : paintListeners_)
      stage->removeEventListener(MouseEvent::MOUSE_MOVE, paint);
  }
}

void MakeupScreen::rstbtnfuny(Event&) {
  const Category& category = shownCategory();
  setHint(false);
  root_.clpSound("clk");
  if (const auto clip = look(category)) clip->gotoAndStop(1);
  hideGuides(category);
  root_.bunacedsarr[category.slot] = 1;
  dropBrush();
  glowItems(category, 0);
}

void MakeupScreen::nxtfbtnsdfunyt(Event&) {
  for (const Category& category : CATEGORY) {
    const auto clip = look(category);
    if (!clip || clip->currentFrame() <= 1) continue;
    hideGuides(category);
    if (const auto blush = std::dynamic_pointer_cast<BlushLook>(clip)) {
      const auto r1 = blush->cheek(1), r2 = blush->cheek(2);
      root_.obj3xArr = {r1 ? r1->alpha() : 0};
      root_.obj3yArr = {r2 ? r2->alpha() : 0};
    } else if (const auto paint = std::dynamic_pointer_cast<PaintLook>(clip)) {
      auto& xs = root_.*category.xs;
      auto& ys = root_.*category.ys;
      xs.clear();
      ys.clear();
      if (const auto masks = paint->maskPieces()) {
        for (const auto& piece : masks->children()) {
          xs.push_back(piece->x());
          ys.push_back(piece->y());
        }
      }
    }
  }
  root_.level = 2;
  root_.clpSound("clk");
  if (root_.dummcId == 1) dropBrush();
  unlisten({"nxtfbtn"}, nextListener_);
  root_.Levelupfun();
}

void MakeupScreen::showMakeup(const GameRoot& root, DisplayObjectContainer& doll) {
  const auto clip = [&doll](std::string_view name) {
    return std::dynamic_pointer_cast<MovieClip>(doll.getChildByName(name));
  };
  if (const auto eye = clip("eye")) eye->gotoAndStop(1);
  const auto& slots = root.bunacedsarr;
  for (const auto& [name, slot] : std::initializer_list<std::pair<std::string_view, int>>{
           {"lips", 3}, {"rouge", 2}, {"elash1", 1}, {"eshade", 0}, {"elsh1", 11}}) {
    if (const auto look = clip(name)) look->gotoAndStop(slots[slot]);
  }
  // Pieces recorded away from the park x were painted: they go onto their hit pieces.
  const auto painted = [&clip](std::string_view name, const std::vector<double>& xs) {
    const auto look = std::dynamic_pointer_cast<PaintLook>(clip(name));
    if (!look || look->bare()) return;
    const auto masks = look->maskPieces();
    const auto hits = look->hitPieces();
    const double park = PaintLook::parkX(name).value_or(0);
    if (!masks || !hits) return;
    for (int i = 0; i < masks->numChildren() && i < hits->numChildren(); ++i) {
      if (static_cast<std::size_t>(i) >= xs.size() || xs[i] == park) continue;
      masks->getChildAt(i)->setX(hits->getChildAt(i)->x());
      masks->getChildAt(i)->setY(hits->getChildAt(i)->y());
    }
  };
  painted("lips", root.obj4xArr);
  if (const auto blush = std::dynamic_pointer_cast<BlushLook>(clip("rouge"));
      blush && !blush->bare()) {
    if (const auto r1 = blush->cheek(1); r1 && !root.obj3xArr.empty())
      r1->setAlpha(root.obj3xArr[0]);
    if (const auto r2 = blush->cheek(2); r2 && !root.obj3yArr.empty())
      r2->setAlpha(root.obj3yArr[0]);
  }
  if (const auto lashes = std::dynamic_pointer_cast<PaintLook>(clip("elash1"));
      lashes && !lashes->bare()) {
    if (const auto masks = lashes->maskPieces()) {
      for (int i = 0; i < masks->numChildren(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (index >= root.obj1xArr.size() || index >= root.obj1yArr.size()) continue;
        masks->getChildAt(i)->setX(root.obj1xArr[index]);
        masks->getChildAt(i)->setY(root.obj1yArr[index]);
      }
    }
  }
  painted("eshade", root.obj2xArr);
  painted("elsh1", root.obj5xArr);
}

}  // namespace game
