/*
 * Puts a question for a grown-up between a request and its action. ask() runs the action directly
 * or goes through askAlways(), which draws three digits, puts a gate on the stage and remembers it
 * in current(). Key clicks go to press(), which counts right answers in answered_; the third runs
 * the action, while a wrong digit or the close button ends in close() without it. layOut() runs
 * once after the gate is on the stage and again through follower_.
 */
#include "kit/promotion/ParentalGate.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

#include "resources/i18n.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/system/RuntimeFacts.h"
#include "shell/settings/GameInfo.h"

namespace kit::promotion {

namespace {

constexpr std::uint32_t INK = 0x6B2E5A;
constexpr std::uint32_t CARD = 0xFFF6EC;
constexpr std::uint32_t KEY = 0xF48FB1;
constexpr double CARD_WIDTH = 360;
constexpr double CARD_HEIGHT = 430;
constexpr double SCREEN_MARGIN = 12;

// The digits' names, in the kit's texts (Chinese, translated through the locale table).
constexpr const char* DIGIT_NAMES[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

std::weak_ptr<ParentalGate>& current() {
  static std::weak_ptr<ParentalGate> gate;
  return gate;
}

std::shared_ptr<runtime::display::TextField> label(const std::string& text, double size,
                                                   std::uint32_t color, double width) {
  auto field = std::make_shared<runtime::display::TextField>();
  runtime::render::TextLayout::Style style;
  style.size = size;
  style.color = color;
  style.bold = true;
  style.align = runtime::render::TextLayout::Align::CENTER;
  field->setFormat(style);
  field->setWordWrap(true);
  field->setWidth(width);
  field->setText(text);
  field->setMouseEnabled(false);
  return field;
}

}  // namespace

void ParentalGate::ask(const runtime::display::DisplayObject& from, std::function<void()> leave) {
  if (shell::settings::GameInfo::host().parentalGate != "1") {
    leave();
    return;
  }
  askAlways(from, std::move(leave));
}

void ParentalGate::askAlways(const runtime::display::DisplayObject& from,
                             std::function<void()> pass) {
  // One gate at a time: a request made while one shows is dropped, and its action never runs.
  if (current().lock()) return;
  runtime::display::Stage* stage = from.stage();
  if (!stage) return;
  std::array<int, 9> digits;
  std::iota(digits.begin(), digits.end(), 1);
  // The first three of a shuffled 1 to 9 are distinct, so there are 9 * 8 * 7 = 504 possible
  // questions.
  std::shuffle(digits.begin(), digits.end(), std::mt19937{std::random_device{}()});
  auto gate = std::make_shared<ParentalGate>(
      std::array<int, DIGITS>{digits[0], digits[1], digits[2]}, std::move(pass));
  stage->addChild(gate);
  gate->layOut(*stage);
  // The callback holds a raw pointer because the gate owns follower_; a shared one would keep the
  // gate alive through its own member.
  gate->follower_.follow(*gate,
                         [raw = gate.get()](runtime::display::Stage& on) { raw->layOut(on); });
  current() = gate;
}

std::shared_ptr<ParentalGate> ParentalGate::showing() { return current().lock(); }

ParentalGate::ParentalGate(std::array<int, DIGITS> challenge, std::function<void()> leave)
    : challenge_(challenge), leave_(std::move(leave)) {
  setName("parentalGate");
  card_ = buildCard();
  addChild(card_);
}

void ParentalGate::layOut(runtime::display::Stage& stage) {
  // Over the whole screen in its density-independent units, as the kit's other overlays.
  const double density = runtime::system::RuntimeFacts::density(stage);
  const double width = stage.windowWidth() / density;
  const double height = stage.windowHeight() / density;
  // A veil over everything, which takes every press meant for what lies under it.
  graphics().clear();
  // Without the clear() above, each new layout would lay another translucent veil on the last and
  // darken the screen.
  graphics().beginFill(0x000000, 0.55);
  graphics().drawRect(0, 0, width, height);
  graphics().endFill();
  // The card keeps its size, and shrinks only on a screen too small for it (a landscape phone).
  const double scale = std::min(
      {1.0, (width - 2 * SCREEN_MARGIN) / CARD_WIDTH, (height - 2 * SCREEN_MARGIN) / CARD_HEIGHT});
  // For 360 by 720 units the width decides: (360 - 24) / 360 = 0.93, which leaves 12 units on
  // either side of the card.
  card_->setScaleX(scale);
  card_->setScaleY(scale);
  card_->setX((width - CARD_WIDTH * scale) / 2);
  card_->setY((height - CARD_HEIGHT * scale) / 2);
  stage.placeOnScreen(*this, 0, 0, density);
}

std::shared_ptr<runtime::display::Sprite> ParentalGate::buildCard() {
  auto card = std::make_shared<runtime::display::Sprite>();
  card->setName("gateCard");
  auto& art = card->graphics();
  art.beginFill(INK, 0.25);
  art.drawRoundRect(3, 6, CARD_WIDTH, CARD_HEIGHT, 48, 48);
  art.endFill();
  art.lineStyle(5, INK);
  art.beginFill(CARD);
  art.drawRoundRect(0, 0, CARD_WIDTH, CARD_HEIGHT, 48, 48);
  art.endFill();

  auto title = label(resources::i18n("请家长来回答"), 26, INK, CARD_WIDTH - 40);
  title->setX(20);
  title->setY(18);
  card->addChild(title);
  std::string names;
  for (int digit : challenge_) {
    if (!names.empty()) names += " · ";
    names += resources::i18n(DIGIT_NAMES[digit - 1]);
  }
  auto prompt = label(resources::i18n("请按顺序点击：") + "\n" + names, 18, INK, CARD_WIDTH - 40);
  prompt->setX(20);
  prompt->setY(58);
  card->addChild(prompt);

  const double gap = 14, gridX = (CARD_WIDTH - 3 * KEY_SIZE - 2 * gap) / 2;
  const double gridY = 128;
  for (int digit = 1; digit <= 9; ++digit) {
    auto key = std::make_shared<runtime::display::Sprite>();
    key->setName("gateKey" + std::to_string(digit));
    key->setButtonMode(true);
    key->setMouseChildren(false);
    key->graphics().lineStyle(4, INK);
    key->graphics().beginFill(KEY);
    key->graphics().drawRoundRect(0, 0, KEY_SIZE, KEY_SIZE, 24, 24);
    key->graphics().endFill();
    auto number = label(std::to_string(digit), 30, 0xFFFFFF, KEY_SIZE);
    number->setY((KEY_SIZE - 36) / 2);
    key->addChild(number);
    // gridX is (360 - 192 - 28) / 2 = 70, so key 6, in column 2 and row 1 counted from zero, lands
    // at 70 + 2 * 78 = 226 and 128 + 78 = 206.
    key->setX(gridX + ((digit - 1) % 3) * (KEY_SIZE + gap));
    key->setY(gridY + ((digit - 1) / 3) * (KEY_SIZE + gap));
    key->addEventListener(runtime::events::MouseEvent::CLICK,
                          runtime::events::Listener::bind(
                              lifetime_, [this, digit](runtime::events::Event&) { press(digit); }));
    card->addChild(key);
  }

  auto cancel = std::make_shared<runtime::display::Sprite>();
  cancel->setName("gateClose");
  cancel->setButtonMode(true);
  cancel->graphics().lineStyle(3, 0xFFFFFF);
  cancel->graphics().beginFill(INK);
  cancel->graphics().drawCircle(0, 0, 26);
  cancel->graphics().endFill();
  cancel->graphics().lineStyle(5, 0xFFFFFF);
  cancel->graphics().moveTo(-10, -10);
  cancel->graphics().lineTo(10, 10);
  cancel->graphics().moveTo(10, -10);
  cancel->graphics().lineTo(-10, 10);
  // Centred at 346, 14 with radius 26, the button's circle reaches 12 units past the card's right
  // and top edges, the width of SCREEN_MARGIN.
  cancel->setX(CARD_WIDTH - 14);
  cancel->setY(14);
  cancel->addEventListener(
      runtime::events::MouseEvent::CLICK,
      runtime::events::Listener::bind(lifetime_, [this](runtime::events::Event&) { close(); }));
  card->addChild(cancel);
  return card;
}

void ParentalGate::press(int digit) {
  // For 4, 9, 2 a tap on 4 moves answered_ to 1, and a tap on any key but 9 then ends the gate.
  if (digit != challenge_[answered_]) {
    close();
    return;
  }
  if (++answered_ < DIGITS) return;
  // Moved out first, since close() clears leave_. The gate may be destroyed when close() returns,
  // so only the local is used after it.
  auto leave = std::move(leave_);
  close();
  if (leave) leave();
}

void ParentalGate::close() {
  leave_ = nullptr;
  // Removal from the parent may drop the last other owner; self keeps the gate alive for the line
  // after it.
  auto self = sharedFromThis();
  if (parent()) parent()->removeChild(this);
  // A gate built directly was never recorded, so it must not clear another's record.
  if (current().lock().get() == this) current().reset();
}

}  // namespace kit::promotion
