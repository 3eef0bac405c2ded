#include "runtime/system/SaveFileNote.h"

#include <algorithm>

#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/RuntimeFacts.h"

namespace runtime::system {

namespace {

constexpr std::uint32_t CREAM = 0xFFF6EC;
constexpr std::uint32_t PLUM = 0x6B2E5A;
constexpr double TEXT_SIZE = 22;
constexpr double PADDING_X = 24;
constexpr double PADDING_Y = 12;
constexpr double OUTLINE = 4;
// Above the row of buttons that games keep along the bottom edge.
constexpr double BOTTOM_MARGIN = 130;

std::weak_ptr<SaveFileNote>& showing() {
  static std::weak_ptr<SaveFileNote> note;
  return note;
}

void takeOff(const std::shared_ptr<SaveFileNote>& note) {
  if (note && note->parent()) note->parent()->removeChild(note.get());
}

}  // namespace

SaveFileNote::SaveFileNote(const std::string& text)
    : label_(std::make_shared<display::TextField>()) {
  setName(NAME);
  setMouseEnabled(false);
  setMouseChildren(false);
  label_->setFont("DejaVu Sans");
  label_->setBold(true);
  label_->setSize(TEXT_SIZE);
  label_->setTextColor(PLUM);
  label_->setAutoSize(display::TextField::AutoSize::LEFT);
  label_->setText(text);
  label_->setX(PADDING_X);
  label_->setY(PADDING_Y);
  const double width = label_->width() + 2 * PADDING_X;
  const double height = label_->height() + 2 * PADDING_Y;
  graphics().lineStyle(OUTLINE, PLUM);
  graphics().beginFill(CREAM);
  graphics().drawRoundRect(0, 0, width, height, height, height);
  graphics().endFill();
  addChild(label_);
}

std::string SaveFileNote::text() const { return label_->text(); }

std::shared_ptr<SaveFileNote> SaveFileNote::current() {
  auto note = showing().lock();
  return note && note->parent() ? note : nullptr;
}

void SaveFileNote::show(const std::shared_ptr<display::Stage>& stage, const std::string& text) {
  if (!stage) return;
  takeOff(showing().lock());
  auto note = std::make_shared<SaveFileNote>(text);
  // Near the screen's bottom edge in its density-independent units, whatever the scale mode.
  const double density = RuntimeFacts::density(*stage);
  const double x = std::max(0.0, (stage->windowWidth() / density - note->width()) / 2);
  const double y = std::max(0.0, stage->windowHeight() / density - note->height() - BOTTOM_MARGIN);
  stage->addChild(note);
  stage->placeOnScreen(*note, x * density, y * density, density);
  showing() = note;
  if (!FrameLoop::hasCurrent()) return;
  std::weak_ptr<SaveFileNote> weak = note;
  FrameLoop::current().timers().setTimeout(SHOWN_MS, [weak] { takeOff(weak.lock()); });
}

}  // namespace runtime::system
