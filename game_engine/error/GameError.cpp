#include "game_engine/error/GameError.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "game_engine/error/ErrorMessage.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/NativeApplication.h"

namespace game_engine::error {

namespace {

// A card below the top centre band, where the publisher's banner sits.
constexpr double CARD_TOP = 60;
constexpr double CARD_MARGIN = 20;
constexpr double CARD_PADDING = 14;
constexpr double CARD_CORNER = 18;
constexpr double MESSAGE_SIZE = 18;
constexpr std::uint32_t MESSAGE_COLOR = 0x7A1030;
constexpr std::uint32_t CARD_FILL = 0xFFF4F7;
constexpr std::uint32_t CARD_BORDER = 0xD0406A;

// A function-local static is made at first use, so it is ready however early setStage or an error
// comes.
std::weak_ptr<runtime::display::Stage>& messageStage() {
  static std::weak_ptr<runtime::display::Stage> stage;
  return stage;
}

void showOnStage(const std::string& text) {
  const std::shared_ptr<runtime::display::Stage> stage = messageStage().lock();
  if (!stage) return;
  // On a stage 800 wide the card is 800 - 40 = 760 wide and the text field 760 - 28 = 732.
  const double width = stage->stageWidth() - 2 * CARD_MARGIN;
  auto field = std::make_shared<runtime::display::TextField>();
  field->setWordWrap(true);
  field->setMultiline(true);
  field->setSize(MESSAGE_SIZE);
  field->setTextColor(MESSAGE_COLOR);
  field->setWidth(width - 2 * CARD_PADDING);
  field->setText(text + "\n" + GameError::TERMINATION);
  // Read only after the width, the size and the text are set, since wrapping decides how many
  // lines there are.
  field->setHeight(field->textHeight() + 4);
  field->setX(CARD_PADDING);
  field->setY(CARD_PADDING);
  auto card = std::make_shared<runtime::display::Sprite>();
  card->setName(GameError::MESSAGE_NAME);
  card->graphics().lineStyle(2, CARD_BORDER);
  card->graphics().beginFill(CARD_FILL);
  card->graphics().drawRoundRect(0, 0, width, field->height() + 2 * CARD_PADDING, CARD_CORNER,
                                 CARD_CORNER);
  card->graphics().endFill();
  card->addChild(field);
  card->setX(CARD_MARGIN);
  card->setY(CARD_TOP);
  card->setMouseChildren(false);
  stage->addChild(card);
}

// The frames go on drawing the card, and nothing else of the program runs meanwhile: no
// handler of the game or the kit, no input.
void scheduleExit() {
  if (runtime::system::FrameLoop::hasCurrent()) {
    runtime::system::FrameLoop::current().halt(GameError::EXIT_DELAY, [] {
      runtime::system::NativeApplication::instance()->exit(GameError::EXIT_CODE);
    });
    return;
  }
  // No frame loop runs: nothing else can happen meanwhile, so wait here.
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(GameError::EXIT_DELAY));
  std::exit(GameError::EXIT_CODE);
}

}  // namespace

void GameError::setStage(const std::shared_ptr<runtime::display::Stage>& stage) {
  messageStage() = stage;
}

void GameError::throwError(const ErrorMessage& message) {
  const std::string text = message.msg();
  // The program is ending for an earlier error: only the unwinding is left to do.
  if (runtime::system::FrameLoop::hasCurrent() && runtime::system::FrameLoop::current().halted()) {
    throw GameError(text);
  }
  // Once on stderr and once in the log (the diagnostics' recorder).
  runtime::system::Diagnostics::report(text);
  runtime::system::Diagnostics::report(TERMINATION);
  showOnStage(text);
  scheduleExit();
  throw GameError(text);
}

}  // namespace game_engine::error
