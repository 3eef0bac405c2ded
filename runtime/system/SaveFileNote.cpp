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
// Between the card and the screen's sides.
constexpr double SIDE_MARGIN = 12;

std::weak_ptr<SaveFileNote>& showing() {
  static std::weak_ptr<SaveFileNote> note;
  return note;
}

void takeOff(const std::shared_ptr<SaveFileNote>& note) {
  if (note && note->parent()) note->parent()->removeChild(note.get());
}

// The text in pieces that may each end a line: a piece ends after a slash, or after a space
// before the path begins, so that the file name is one piece.
std::vector<std::string> breakable(const std::string& text) {
  std::vector<std::string> pieces;
  const std::size_t path = text.find('/');
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '/' && (text[i] != ' ' || i > path)) continue;
    pieces.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

// Where the UTF-8 character after `at` begins.
std::size_t nextCharacter(const std::string& text, std::size_t at) {
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

// A space that ends a line does not show.
std::string withoutEndSpace(std::string line) {
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

SaveFileNote::SaveFileNote(const std::string& text)
    : text_(text), label_(std::make_shared<display::TextField>()) {
  setName(NAME);
  setMouseEnabled(false);
  setMouseChildren(false);
  label_->setFont("DejaVu Sans");
  label_->setBold(true);
  label_->setSize(TEXT_SIZE);
  label_->setTextColor(PLUM);
  label_->setAutoSize(display::TextField::AutoSize::LEFT);
  label_->setX(PADDING_X);
  label_->setY(PADDING_Y);
  addChild(label_);
}

std::vector<std::string> SaveFileNote::lines() const {
  std::vector<std::string> lines;
  const std::string& shown = label_->text();
  std::size_t start = 0;
  for (std::size_t end; (end = shown.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(shown.substr(start, end - start));
  }
  lines.push_back(shown.substr(start));
  return lines;
}

double SaveFileNote::widthOf(const std::string& line) {
  label_->setText(withoutEndSpace(line));
  return label_->textWidth();
}

std::string SaveFileNote::wrapped(double width) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& piece : breakable(text_)) {
    if (line.empty() || widthOf(line + piece) <= width) {
      line += piece;
    } else {
      lines.push_back(withoutEndSpace(line));
      line = piece;
    }
    // A name too long for a line of its own goes on over the next ones.
    while (widthOf(line) > width) {
      std::size_t cut = nextCharacter(line, 0);
      for (std::size_t next = nextCharacter(line, cut);
           cut < line.size() && widthOf(line.substr(0, next)) <= width;
           next = nextCharacter(line, next)) {
        cut = next;
      }
      if (cut >= line.size()) break;
      lines.push_back(line.substr(0, cut));
      line = line.substr(cut);
    }
  }
  lines.push_back(withoutEndSpace(line));
  std::string joined;
  for (const std::string& each : lines) joined += (joined.empty() ? "" : "\n") + each;
  return joined;
}

void SaveFileNote::layOut(display::Stage& stage) {
  // In the screen's density-independent units, whatever the scale mode.
  const double density = RuntimeFacts::density(stage);
  const double screenWidth = stage.windowWidth() / density;
  const double screenHeight = stage.windowHeight() / density;
  label_->setText(wrapped(screenWidth - 2 * (SIDE_MARGIN + PADDING_X)));
  const double width = label_->width() + 2 * PADDING_X;
  const double height = label_->height() + 2 * PADDING_Y;
  graphics().clear();
  graphics().lineStyle(OUTLINE, PLUM);
  graphics().beginFill(CREAM);
  const double corner = std::min(height, 2 * TEXT_SIZE + 2 * PADDING_Y);
  graphics().drawRoundRect(0, 0, width, height, corner, corner);
  graphics().endFill();
  // Near the screen's bottom edge; on a screen taller than the game's shape (a phone held
  // upright), in the free band under the game, where it covers none of the game's buttons.
  const double x = std::max(0.0, (screenWidth - width) / 2);
  const double gameBottom =
      stage.stageToWindow().transformPoint({0, static_cast<double>(stage.stageHeight())}).y /
      density;
  const double below = screenHeight - gameBottom;
  const double y = below >= height + 2 * SIDE_MARGIN
                       ? gameBottom + (below - height) / 2
                       : std::max(0.0, screenHeight - height - BOTTOM_MARGIN);
  stage.placeOnScreen(*this, x * density, y * density, density);
}

std::shared_ptr<SaveFileNote> SaveFileNote::current() {
  auto note = showing().lock();
  // Someone may still hold a note already taken off, so being alive is not enough; it needs a
  // parent.
  return note && note->parent() ? note : nullptr;
}

void SaveFileNote::show(const std::shared_ptr<display::Stage>& stage, const std::string& text) {
  if (!stage) return;
  takeOff(showing().lock());
  auto note = std::make_shared<SaveFileNote>(text);
  stage->addChild(note);
  note->layOut(*stage);
  note->follower_.follow(*note, [raw = note.get()](display::Stage& on) { raw->layOut(on); });
  showing() = note;
  if (!FrameLoop::hasCurrent()) return;
  std::weak_ptr<SaveFileNote> weak = note;
  FrameLoop::current().timers().setTimeout(SHOWN_MS, [weak] { takeOff(weak.lock()); });
}

}  // namespace runtime::system
