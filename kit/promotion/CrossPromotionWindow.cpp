/*
 * Shows a panel with a grid of marked promotion icons and a close button over a dimmed screen. The
 * constructor builds the fixed parts and setDataProvider fills the grid; layout sizes everything
 * when the window joins the stage and again when the follower reports a change. As layout also
 * places the marks, the entries belong in before the window is added. While on the stage the
 * window holds back mouse presses, and leaveStage undoes that.
 */
#include "kit/promotion/CrossPromotionWindow.h"

#include <algorithm>
#include <random>

#include "kit/promotion/AdMark.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/module/EmbeddedArt.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/log/debug.h"
#include "shell/settings/SystemUtil.h"

namespace kit::promotion {

using runtime::module::EmbeddedArt;

namespace {

using runtime::events::Event;
using runtime::events::Listener;

// Shared by all windows; an empty function means the built-in generator is used.
std::function<double()>& randomSource() {
  static std::function<double()> source;
  return source;
}

}  // namespace

CrossPromotionWindow::CrossPromotionWindow() {
  setName(NAME);
  auto panel = EmbeddedArt::picture(BACKGROUND);
  auto title = EmbeddedArt::picture(TITLE);
  // Chinese in the title's upper row, English in the lower one, both shown in the same strip.
  const bool chinese = shell::settings::SystemUtil::language() == "zh-cn";
  runtime::geom::Matrix at;
  // The clip below stays in one place and the picture moves: for English it is raised by one row,
  // which brings its lower row into the strip.
  at.translate(TITLE_X, chinese ? TITLE_Y : TITLE_Y - TITLE_HEIGHT);
  panel->draw(*title, at, true,
              runtime::geom::Rectangle{TITLE_X, TITLE_Y, TITLE_WIDTH, TITLE_HEIGHT});
  // The title is already drawn into the panel here, so both scale as one bitmap.
  bg_ = std::make_shared<runtime::display::Bitmap>(std::move(panel), true);
  bg_->setName("bg");
  container_ = std::make_shared<runtime::display::Sprite>();
  container_->setName("container");
  button_ = std::make_shared<runtime::display::Sprite>();
  button_->setName("button");
  button_->setButtonMode(true);
  button_->addChild(
      std::make_shared<runtime::display::Bitmap>(EmbeddedArt::picture(CLOSE_BUTTON), true));
  addChild(bg_);
  addChild(container_);
  addChild(button_);
  button_->addEventListener(runtime::events::MouseEvent::CLICK,
                            Listener::bind(lifetime_, [this](Event&) { close(); }));
  addEventListener(Event::ADDED_TO_STAGE, Listener::bind(lifetime_, [this](Event&) { layout(); }));
  addEventListener(Event::REMOVED_FROM_STAGE,
                   Listener::bind(lifetime_, [this](Event&) { leaveStage(); }));
}

CrossPromotionWindow::~CrossPromotionWindow() {
  // The press blocker is created without lifetime_, unlike the other listeners, so it has to be
  // taken off the stage by hand.
  if (blockedStage_) {
    blockedStage_->removeEventListener(runtime::events::MouseEvent::MOUSE_DOWN, pressBlocker_,
                                       true);
  }
}

int CrossPromotionWindow::startOffset(double r) {
  if (r > 0.6666) return 0;
  if (r > 0.3333) return 4;
  return 8;
}

double CrossPromotionWindow::random() {
  if (randomSource()) return randomSource()();
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_real_distribution<double>(0, 1)(engine);
}

void CrossPromotionWindow::setRandom(std::function<double()> random) {
  randomSource() = std::move(random);
}

void CrossPromotionWindow::setDataProvider(const std::vector<Entry>& dataProvider) {
  const int n = static_cast<int>(dataProvider.size());
  const int offset = startOffset(random());
  for (int i = 0; i < n && i < SHOWN; ++i) {
    auto cell = std::make_shared<runtime::display::Sprite>();
    // Four cells to a row: i = 6 lands in column 2 of row 1, both counted from 0.
    cell->setX((i % 4) * CELL_STEP_X + CELL_X);
    cell->setY((i / 4) * CELL_STEP_Y + CELL_Y);
    // Wraps round the list, so with 12 entries and offset 8, i = 5 takes entry 1. An empty list
    // never enters the loop, so there is no division by 0.
    cell->addChild(dataProvider[(i + offset) % n]);
    auto mark = std::make_shared<AdMark>();
    cell->addChild(mark);
    adMarks_.push_back(mark);
    container_->addChild(cell);
  }
}

void CrossPromotionWindow::show() { setAlpha(1); }

void CrossPromotionWindow::layout() {
  runtime::display::Stage* stage = this->stage();
  graphics().clear();
  graphics().beginFill(0x000000, 0.5);
  // Over the screen in its density-independent units whatever the stage's scale mode, so that
  // the panel has one physical size on a phone and a tablet and is never stretched.
  const double density = runtime::system::RuntimeFacts::density(*stage);
  // A window 1080 pixels wide at density 3 gives 360 units.
  const double w = stage->windowWidth() / density;
  const double h = stage->windowHeight() / density;
  if (parent() == stage) stage->placeOnScreen(*this, 0, 0, density);
  // Half as much again on every side of the screen.
  graphics().drawRect(-w / 2, -h / 2, 2 * w, 2 * h);
  graphics().endFill();

  const double gap = static_cast<int>(LANDSCAPE_GAP * h);
  const double aspect = static_cast<double>(bg_->bitmapData()->height()) /
                        static_cast<double>(bg_->bitmapData()->width());
  double panelWidth = std::min(w - MARGIN, MAX_PANEL_WIDTH);
  double panelHeight = panelWidth * aspect;
  double panelY = (h - panelHeight) / 2;
  // In landscape a panel fitted to the width can leave too little room above and below, so it is
  // fitted to the height instead. With h = 360, a gap of 18 and an aspect of 0.75 it becomes 324
  // high and 432 wide.
  if (stage->fullScreenWidth() > stage->fullScreenHeight() && panelY < gap) {
    panelHeight = h - 2 * gap;
    panelWidth = panelHeight / aspect;
  }
  const double panelX = (w - panelWidth) / 2;
  // Worked out again because the branch above may have changed the height.
  panelY = (h - panelHeight) / 2;
  const double scale = panelWidth / bg_->bitmapData()->width();
  for (runtime::display::DisplayObject* part :
       {static_cast<runtime::display::DisplayObject*>(bg_.get()),
        static_cast<runtime::display::DisplayObject*>(container_.get())}) {
    part->setX(panelX);
    part->setY(panelY);
    part->setScaleX(scale);
    part->setScaleY(scale);
  }
  // The close button keeps the panel's scale, but never shrinks below a grown-up's fingertip.
  const auto closePicture = button_->getChildAt(0)->getBounds(button_.get());
  // The inner maximum keeps an empty picture from causing a division by 0.
  const double closeScale = std::max(scale, MIN_CLOSE_SIZE / std::max(1.0, closePicture.width));
  button_->setScaleX(closeScale);
  button_->setScaleY(closeScale);
  // Each icon's mark in its top right corner, clear of the app's name along its foot, as large
  // on the screen as on any other.
  for (const auto& mark : adMarks_) {
    // The marks sit inside the scaled container, so the inverse cancels its scale: at 0.5 a mark
    // gets 2 and shows at its own size.
    mark->setScaleX(1 / scale);
    mark->setScaleY(1 / scale);
    mark->setX(ICON_WIDTH - MARK_INSET - mark->width());
    mark->setY(MARK_INSET);
  }
  // On the panel's corner, but never past the screen's edge (a narrow phone held upright).
  button_->setX(
      std::min(panelX + panelWidth - CLOSE_INSET_X * scale, w - closePicture.width * closeScale));
  button_->setY(std::max(0.0, panelY - CLOSE_RAISE_Y * scale));

  // Layout runs many times during one stay on the stage; this test keeps the blocker and the
  // follower to one registration.
  if (!blockedStage_) {
    pressBlocker_ = Listener::create([](Event& event) {
      event.preventDefault();
      event.stopPropagation();
    });
    // Registered for the capture phase, so a press is stopped at the stage before it travels down
    // to the objects. The close button listens for CLICK, not MOUSE_DOWN.
    stage->addEventListener(runtime::events::MouseEvent::MOUSE_DOWN, pressBlocker_, true);
    blockedStage_ = stage;
    follower_.follow(*this, [this](runtime::display::Stage&) { layout(); });
  }
}

void CrossPromotionWindow::leaveStage() {
  graphics().clear();
  follower_.stop();
  if (blockedStage_) {
    blockedStage_->removeEventListener(runtime::events::MouseEvent::MOUSE_DOWN, pressBlocker_,
                                       true);
    // Cleared so that the next layout after a return to the stage registers a new blocker, and the
    // destructor does not remove this one twice.
    blockedStage_ = nullptr;
  }
}

void CrossPromotionWindow::close() {
  shell::log::debug("removed, parent is stage?", parent() && parent() == stage());
  // Removal raises the event that runs leaveStage, so no cleanup is needed here. The parent may
  // hold the last reference, so nothing may use the window after this call.
  if (auto* holder = parent()) holder->removeChild(this);
}

}  // namespace kit::promotion
