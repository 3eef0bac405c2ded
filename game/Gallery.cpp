/*
 * Shows the saved pictures over the current screen in one sprite, whose content child is emptied
 * and refilled for each page or picture. open() lists the files, builds the view and shows the
 * first page; from then on shown_ tells the two modes apart, being empty in the grid and an index
 * into pictures_ in the full view. Arrows and swipes meet in step(), the back button and the back
 * key in backPressed(). Files that do not load are dropped from pictures_ when they are reached,
 * so counts and indexes can shrink while browsing.
 */
#include "game/Gallery.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>
#include <utility>

#include "game/GameRoot.h"
#include "kit/promotion/ParentalGate.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/SaveFile.h"

namespace game {

using runtime::display::Bitmap;
using runtime::display::BitmapData;
using runtime::display::DisplayObject;
using runtime::display::Sprite;
using runtime::events::Event;
using runtime::events::KeyboardEvent;
using runtime::events::Listener;
using runtime::events::MouseEvent;
using runtime::system::NativeApplication;

namespace {

constexpr std::uint32_t INK = 0x6B2E5A;
constexpr std::uint32_t CREAM = 0xFFFDF8;
// The frame round a thumbnail or the picture shown: its margin, line and corners.
constexpr double FRAME_MARGIN = 10;
constexpr double FRAME_LINE = 5;
constexpr double FRAME_CORNER = 24;
constexpr double BACK_X = 60, BACK_Y = 56;
constexpr double ARROW_LEFT_X = 46, ARROW_RIGHT_X = 754;
constexpr double DELETE_X = 748, DELETE_Y = 552;
constexpr double TITLE_Y = 94, COUNT_Y = 554, EMPTY_Y = 270;
// The text symbols' boxes, centred on the design area's middle.
constexpr double TITLE_WIDTH = 400, COUNT_WIDTH = 200, EMPTY_WIDTH = 560;
constexpr double DESIGN_CENTRE_X = 400;
constexpr const char* THUMBNAILS_FOLDER = "gallery";
// Ahead of the host frame's key listener, which answers the back key with the exit dialog.
constexpr int BACK_KEY_PRIORITY = 1;

runtime::geom::Point pointOf(const Event& event) {
  const auto& mouse = static_cast<const MouseEvent&>(event);
  return {mouse.stageX, mouse.stageY};
}

// A cream card with a plum line round a picture of that size, centred on the sprite's origin.
void drawFrame(Sprite& sprite, double width, double height) {
  auto& g = sprite.graphics();
  g.beginFill(INK, 0.22);
  // The shadow is the card's own shape moved 2 right and 5 down. It is drawn before the line style
  // is set, so it has no outline, and the card then covers all but its edge.
  g.drawRoundRect(-width / 2 - FRAME_MARGIN + 2, -height / 2 - FRAME_MARGIN + 5,
                  width + 2 * FRAME_MARGIN, height + 2 * FRAME_MARGIN, FRAME_CORNER, FRAME_CORNER);
  g.endFill();
  g.lineStyle(FRAME_LINE, INK);
  g.beginFill(CREAM);
  g.drawRoundRect(-width / 2 - FRAME_MARGIN, -height / 2 - FRAME_MARGIN, width + 2 * FRAME_MARGIN,
                  height + 2 * FRAME_MARGIN, FRAME_CORNER, FRAME_CORNER);
  g.endFill();
}

// The picture as a smoothed bitmap scaled by `scale`, centred on the origin of a framed sprite.
std::shared_ptr<Sprite> framed(runtime::render::Image picture, double scale) {
  auto sprite = std::make_shared<Sprite>();
  // The size must be read here, because the picture is moved into the bitmap below. The frame is
  // drawn at the scaled size, so its margin and line stay equally thick at each scale.
  const double width = picture.width() * scale, height = picture.height() * scale;
  drawFrame(*sprite, width, height);
  auto bitmap =
      std::make_shared<Bitmap>(std::make_shared<BitmapData>(std::move(picture), false), true);
  bitmap->setScaleX(scale);
  bitmap->setScaleY(scale);
  bitmap->setX(-width / 2);
  bitmap->setY(-height / 2);
  sprite->addChild(bitmap);
  // The card itself, not the bitmap in it, is to be the target of a press.
  sprite->setMouseChildren(false);
  return sprite;
}

}  // namespace

// The lifetime is declared ahead of the listeners in the class, so it already exists when they are
// bound to it here.
Gallery::Gallery(GameRoot& root)
    : root_(root),
      opener_(Listener::bind(lifetime_,
                             [this](Event&) {
                               root_.clpSound("clk");
                               open();
                             })),
      swipeEndListener_(Listener::bind(lifetime_, this, &Gallery::swipeEnded)),
      backKeyListener_(Listener::bind(lifetime_, this, &Gallery::backKeyPressed)) {}

// The root that holds the view is going too; what still listens does nothing from here on.
Gallery::~Gallery() { lifetime_.end(); }

// The view may have been taken off its parent without close(), so holding one is not enough.
bool Gallery::isOpen() const { return view_ && view_->parent(); }

// Rounds up and counts an empty gallery as one page: 0 pictures give 1, 6 give 1, and 7 give (7 +
// 5) / 6 = 2.
int Gallery::pageCount() const {
  return std::max(1, static_cast<int>((pictures_.size() + PAGE - 1) / PAGE));
}

void Gallery::open() {
  if (isOpen()) return;
  pictures_ = SavedPictures::in(runtime::system::SaveFile::directory());
  // Trouble with the storage folder is reported but does not keep the gallery shut: it goes on
  // with a cache that has an empty path.
  try {
    cache_ = ThumbnailCache(runtime::system::Files::inStorageDirectory(THUMBNAILS_FOLDER));
  } catch (const std::exception& error) {
    runtime::system::Diagnostics::report(std::string("the gallery keeps no thumbnails: ") +
                                         error.what());
    cache_ = ThumbnailCache({});
  }
  cache_->keepOnly(pictures_);
  build();
  root_.addChild(view_);
  NativeApplication::instance()->addEventListener(KeyboardEvent::KEY_DOWN, backKeyListener_, false,
                                                  BACK_KEY_PRIORITY);
  showPage(0);
}

// Works in each state, also when the view is gone or was taken off elsewhere. The stage listener
// has to go while the view is still on the stage, since the stage is reached through it.
void Gallery::close() {
  NativeApplication::instance()->removeEventListener(KeyboardEvent::KEY_DOWN, backKeyListener_);
  if (const auto stage = view_ ? view_->stage() : nullptr)
    stage->removeEventListener(MouseEvent::MOUSE_UP, swipeEndListener_);
  if (view_ && view_->parent()) view_->parent()->removeChild(view_.get());
  view_.reset();
  content_.reset();
  shown_.reset();
  swipeFrom_.reset();
}

void Gallery::build() {
  view_ = std::make_shared<Sprite>();
  view_->setName(std::string(NAME));
  // The backdrop reaches beyond the design area and takes every press meant for the screen
  // under the gallery.
  if (const auto backdrop = root_.create("glBackdrop")) view_->addChild(backdrop);
  // The content lies between the backdrop and the back button, so emptying it leaves both in place
  // and the button on top.
  content_ = std::make_shared<Sprite>();
  content_->setName(std::string(CONTENT));
  view_->addChild(content_);
  button(*view_, "glBack", BACK_X, BACK_Y, [this](Event&) { backPressed(); });
}

// Gives null when the library lacks the symbol; the screen then simply goes without that piece.
std::shared_ptr<DisplayObject> Gallery::place(Sprite& parent, const std::string& symbol, double x,
                                              double y) {
  const auto object = root_.create(symbol);
  if (!object) return nullptr;
  object->setName(symbol);
  object->setX(x);
  object->setY(y);
  parent.addChild(object);
  return object;
}

std::shared_ptr<DisplayObject> Gallery::button(Sprite& parent, const std::string& symbol, double x,
                                               double y, Listener::Handler press) {
  const auto object = place(parent, symbol, x, y);
  // Only a sprite can take the tap; another kind of object is placed but gets no listener.
  if (const auto sprite = std::dynamic_pointer_cast<Sprite>(object)) {
    sprite->setButtonMode(true);
    sprite->addEventListener(MouseEvent::CLICK, Listener::bind(lifetime_, std::move(press)));
  }
  return object;
}

void Gallery::arrows(bool toPrevious, bool toNext) {
  if (toPrevious) button(*content_, "glPrev", ARROW_LEFT_X, VIEW_Y, [this](Event&) { step(-1); });
  if (toNext) button(*content_, "glNext", ARROW_RIGHT_X, VIEW_Y, [this](Event&) { step(1); });
}

void Gallery::setCount(const std::string& text) {
  // The symbol is placed by its left edge: 400 - 200 / 2 = 300 centres the 200 wide box.
  if (const auto count = std::dynamic_pointer_cast<runtime::display::TextField>(
          place(*content_, "glCount", DESIGN_CENTRE_X - COUNT_WIDTH / 2, COUNT_Y)))
    count->setText(text);
}

void Gallery::clearContent() {
  while (content_ && content_->numChildren() > 0) content_->removeChildAt(0);
  // The card on which a swipe began has just been removed, so an unfinished swipe must not turn
  // the new content.
  swipeFrom_.reset();
}

void Gallery::showPage(int page) {
  if (!view_) return;
  clearContent();
  shown_.reset();
  // Callers may pass a page out of range: -1 becomes the first page and a number too high the
  // last.
  page_ = std::clamp(page, 0, pageCount() - 1);
  place(*content_, "glTitle", DESIGN_CENTRE_X - TITLE_WIDTH / 2, TITLE_Y);
  std::size_t index = static_cast<std::size_t>(page_) * PAGE;
  int slot = 0;
  while (slot < PAGE && index < pictures_.size()) {
    auto thumbnail = cache_->thumbnail(pictures_[index]);
    if (!thumbnail) {
      // Damaged: said in the log once, left out of the gallery.
      pictures_.erase(pictures_.begin() + static_cast<std::ptrdiff_t>(index));
      // Neither the slot nor the index moves on: erasing has brought the next picture to this
      // index, and it takes the free slot.
      continue;
    }
    auto card = framed(std::move(*thumbnail), 1);
    card->setName("thumb" + std::to_string(slot));
    // Slots fill row by row: slot 4 is column 4 % 3 = 1 and row 4 / 3 = 1, so its centre is (400,
    // 412).
    card->setX(COLUMN_X[slot % COLUMNS]);
    card->setY(ROW_Y[slot / COLUMNS]);
    card->setButtonMode(true);
    // The index stays right for this card, since later erasures in this loop happen only behind
    // it.
    card->addEventListener(MouseEvent::CLICK, Listener::bind(lifetime_, [this, index](Event&) {
                             root_.clpSound(OPEN_SOUND);
                             showPicture(index);
                           }));
    content_->addChild(card);
    ++slot;
    ++index;
  }
  if (pictures_.empty()) {
    place(*content_, "glEmpty", DESIGN_CENTRE_X - EMPTY_WIDTH / 2, EMPTY_Y);
    return;
  }
  // Asked after the loop, so the arrows and the count go by the list without the damaged pictures.
  arrows(page_ > 0, page_ + 1 < pageCount());
  if (pageCount() > 1) setCount(std::to_string(page_ + 1) + " / " + std::to_string(pageCount()));
}

// Shows the first picture from this index on that loads, erasing those that do not. The old
// content stays until one has loaded; when none is left up to the end, the last page of the grid
// is shown instead.
void Gallery::showPicture(std::size_t index) {
  if (!view_) return;
  while (index < pictures_.size()) {
    auto picture = SavedPictures::load(pictures_[index]);
    if (picture) {
      clearContent();
      shown_ = index;
      // The smaller ratio makes both sides fit: 800 x 600 gives min(0.78, 0.72) = 0.72, shown as
      // 576 x 432. A picture smaller than the box is enlarged.
      const double scale = std::min(VIEW_WIDTH / picture->width(), VIEW_HEIGHT / picture->height());
      auto card = framed(std::move(*picture), scale);
      card->setName("glPicture");
      card->setX(VIEW_X);
      card->setY(VIEW_Y);
      card->addEventListener(MouseEvent::MOUSE_DOWN,
                             Listener::bind(lifetime_, this, &Gallery::swipeStarted));
      content_->addChild(card);
      arrows(index > 0, index + 1 < pictures_.size());
      button(*content_, "glDelete", DELETE_X, DELETE_Y, [this](Event&) { deletePressed(); });
      setCount(std::to_string(index + 1) + " / " + std::to_string(pictures_.size()));
      return;
    }
    pictures_.erase(pictures_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  showPage(pictures_.empty() ? 0 : static_cast<int>((pictures_.size() - 1) / PAGE));
}

void Gallery::step(int direction) {
  root_.clpSound(TURN_SOUND);
  if (!shown_) {
    showPage(page_ + direction);
    return;
  }
  // Signed arithmetic, so that one step back from picture 0 gives -1 and is caught, where an
  // unsigned index would wrap round. The grid needs no such check, as showPage() clamps.
  const auto next = static_cast<std::ptrdiff_t>(*shown_) + direction;
  if (next < 0 || next >= static_cast<std::ptrdiff_t>(pictures_.size())) return;
  showPicture(static_cast<std::size_t>(next));
}

void Gallery::backPressed() {
  root_.clpSound("clk");
  if (shown_) {
    // Returns to the page that holds the picture now shown, which may not be the one it was opened
    // from: picture 7 is on page 7 / 6 = 1, the second.
    showPage(static_cast<int>(*shown_ / PAGE));
  } else {
    close();
  }
}

void Gallery::backKeyPressed(Event& event) {
  if (static_cast<KeyboardEvent&>(event).keyCode != NativeApplication::BACK_KEY) return;
  // Taken off the screen without close(): the key is the app's again.
  if (!isOpen()) {
    close();
    return;
  }
  // Both calls are needed: the first cancels the key's default action, the second keeps it from
  // the listeners of lower priority.
  event.preventDefault();
  event.stopImmediatePropagation();
  // A parental gate over the gallery goes first, as its close button would.
  if (const auto gate = kit::promotion::ParentalGate::showing()) {
    gate->close();
    return;
  }
  backPressed();
}

void Gallery::deletePressed() {
  root_.clpSound("clk");
  if (!shown_ || !view_) return;
  // The answer can come much later, when the gallery has been destroyed, closed or moved on to
  // another picture. The token is tested before any member is touched, and the path makes sure
  // that the picture deleted is the one that was asked about.
  const std::weak_ptr<const void> alive = lifetime_.token();
  const std::filesystem::path path = pictures_[*shown_].path;
  kit::promotion::ParentalGate::askAlways(*view_, [this, alive, path] {
    if (!alive.expired() && shown_ && pictures_[*shown_].path == path) deleteShown();
  });
}

void Gallery::deleteShown() {
  const std::size_t index = *shown_;
  std::error_code error;
  // With an error code the call does not throw. A file that is already gone is no error, so its
  // entry leaves the list as well; after a real failure the picture stays listed and shown.
  std::filesystem::remove(pictures_[index].path, error);
  if (error) {
    runtime::system::Diagnostics::report("the gallery cannot delete " +
                                         pictures_[index].path.string() + ": " + error.message());
    return;
  }
  root_.clpSound(DELETE_SOUND);
  pictures_.erase(pictures_.begin() + static_cast<std::ptrdiff_t>(index));
  cache_->keepOnly(pictures_);
  if (pictures_.empty()) {
    showPage(0);
  } else {
    // The picture after the deleted one has moved to its index. After the last one goes, the new
    // last is shown: index 4 of 5 gives min(4, 3) = 3.
    showPicture(std::min(index, pictures_.size() - 1));
  }
}

void Gallery::swipeStarted(Event& event) {
  swipeFrom_ = pointOf(event);
  // The release is awaited on the stage, because the finger may leave the card before it lifts.
  if (const auto stage = view_ ? view_->stage() : nullptr)
    stage->addEventListener(MouseEvent::MOUSE_UP, swipeEndListener_);
}

void Gallery::swipeEnded(Event& event) {
  if (const auto stage = view_ ? view_->stage() : nullptr)
    stage->removeEventListener(MouseEvent::MOUSE_UP, swipeEndListener_);
  if (!swipeFrom_) return;
  const runtime::geom::Point to = pointOf(event);
  const double dx = to.x - swipeFrom_->x, dy = to.y - swipeFrom_->y;
  swipeFrom_.reset();
  // The drag must be 60 or longer and more across than down. A move of -80 across and 30 down goes
  // to the next picture, the same to the right to the one before.
  if (std::abs(dx) >= SWIPE_DISTANCE && std::abs(dx) > std::abs(dy)) step(dx < 0 ? 1 : -1);
}

}  // namespace game
