/*
 * Draws a modal message card from display objects and reports which button was clicked. Opening
 * adds the panel to the stage, lays it out and follows the stage's size; each layout throws the
 * old card away and builds a new one from the stored title, message and button texts. A click
 * takes the panel off its parent first and then calls the stored callback with the button's index.
 */
#include "runtime/system/DialogPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/system/RuntimeFacts.h"

namespace runtime::system {

namespace {

// The game's palette: plum outline and text, cream card, pink and violet buttons.
constexpr std::uint32_t PLUM = 0x6B2E5A;
constexpr std::uint32_t CREAM = 0xFFF6EC;
constexpr std::uint32_t BUTTON_COLOURS[] = {0xE0619A, 0x9B7BD6};
constexpr double PADDING = 24;
constexpr double BUTTON_HEIGHT = 48;
constexpr double BUTTON_GAP = 16;

// Wrapping at a fixed width lets a long text grow in height, which build reads to stack the
// blocks. The field ignores the mouse so that a click on a caption reaches the button under it.
std::shared_ptr<display::TextField> label(const std::string& text, double size, bool bold,
                                          std::uint32_t colour, double width) {
  auto field = std::make_shared<display::TextField>();
  field->setSize(size);
  field->setBold(bold);
  field->setTextColor(colour);
  field->setAlign(display::TextField::Align::CENTER);
  field->setWordWrap(true);
  field->setWidth(width);
  field->setAutoSize(display::TextField::AutoSize::CENTER);
  field->setText(text);
  field->setMouseEnabled(false);
  return field;
}

}  // namespace

DialogPanel::DialogPanel(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons, std::function<void(int)> answered)
    : title_(title), message_(message), buttons_(buttons), answered_(std::move(answered)) {
  setName("dialogPanel");
}

// The panel must already be owned by a shared_ptr, since sharedFromThis hands that ownership to
// the stage.
void DialogPanel::open(display::Stage& stage) {
  stage.addChild(sharedFromThis());
  layOut(stage);
  follower_.follow(*this, [this](display::Stage& on) { layOut(on); });
}

void DialogPanel::layOut(display::Stage& stage) {
  const double density = RuntimeFacts::density(stage);
  // The window is divided by the density and the panel placed with the same factor: a window 1600
  // wide at density 2 is built as 800 units.
  build(stage.windowWidth() / density, stage.windowHeight() / density);
  stage.placeOnScreen(*this, 0, 0, density);
}

void DialogPanel::build(double screenWidth, double screenHeight) {
  // A rebuild starts from nothing, otherwise each resize would leave another card on top of the
  // last.
  graphics().clear();
  while (numChildren() > 0) removeChildAt(0);
  // The dimmed screen: it takes the presses and clicks around the card.
  graphics().beginFill(0x000000, 0.45);
  // Drawn on the panel itself, so the card, being a child, lies above it.
  graphics().drawRect(0, 0, screenWidth, screenHeight);
  graphics().endFill();

  // A screen narrower than the card plus its margins shrinks the card: 400 units leave 352, with
  // 304 inside the padding.
  const double width = std::min(CARD_WIDTH, screenWidth - 2 * PADDING);
  const double inner = width - 2 * PADDING;
  auto heading = label(title_, 22, true, PLUM, inner);
  auto body = label(message_, 17, false, PLUM, inner);
  // From top to bottom: padding, heading, a gap of 12, message, padding, buttons, padding. The
  // positions set below must keep to this sum.
  const double height =
      PADDING + heading->height() + 12 + body->height() + PADDING + BUTTON_HEIGHT + PADDING;
  const double left = std::round((screenWidth - width) / 2);
  const double top = std::round((screenHeight - height) / 2);

  auto card = std::make_shared<display::Sprite>();
  card->setName("dialogCard");
  card->graphics().lineStyle(4, PLUM);
  card->graphics().beginFill(CREAM);
  card->graphics().drawRoundRect(0, 0, width, height, 36, 36);
  card->graphics().endFill();
  card->setX(left);
  card->setY(top);
  addChild(card);
  heading->setX(PADDING);
  heading->setY(PADDING);
  card->addChild(heading);
  body->setX(PADDING);
  body->setY(heading->y() + heading->height() + 12);
  card->addChild(body);

  const double count = static_cast<double>(buttons_.size());
  // The buttons share the inner width after the gaps: with 372 inside and two buttons, each is
  // (372 - 16) / 2 = 178 wide, and the second starts at 24 + 194 = 218.
  const double buttonWidth = (inner - BUTTON_GAP * (count - 1)) / count;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto button = std::make_shared<display::Sprite>();
    button->setName("dialogButton" + std::to_string(i));
    button->setButtonMode(true);
    button->graphics().lineStyle(3, PLUM);
    button->graphics().beginFill(BUTTON_COLOURS[i % 2]);
    button->graphics().drawRoundRect(0, 0, buttonWidth, BUTTON_HEIGHT, 24, 24);
    button->graphics().endFill();
    button->setX(PADDING + static_cast<double>(i) * (buttonWidth + BUTTON_GAP));
    button->setY(height - PADDING - BUTTON_HEIGHT);
    auto text = label(buttons_[i], 18, true, 0xFFFFFF, buttonWidth);
    text->setY((BUTTON_HEIGHT - text->height()) / 2);
    button->addChild(text);
    const int index = static_cast<int>(i);
    // The listener belongs to a button inside the panel, so a strong pointer here would be a cycle
    // that keeps the panel alive.
    std::weak_ptr<DialogPanel> weak = std::static_pointer_cast<DialogPanel>(sharedFromThis());
    button->addEventListener(events::MouseEvent::CLICK, [weak, index](events::Event&) {
      // The locked pointer keeps the panel, and the callback in it, alive after the parent lets go
      // of it.
      auto self = weak.lock();
      if (!self) return;
      if (self->parent()) self->parent()->removeChild(self.get());
      if (self->answered_) self->answered_(index);
    });
    card->addChild(button);
  }
}

}  // namespace runtime::system
