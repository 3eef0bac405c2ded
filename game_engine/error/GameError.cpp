#include "game_engine/error/GameError.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "game_engine/error/ErrorMessage.h"
#include "resources/Console.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/NativeApplication.h"

namespace game_engine::error {

namespace {

// Below the top centre band, where the publisher's banner sits.
constexpr double MESSAGE_TOP = 60;
constexpr double MESSAGE_MARGIN = 20;
constexpr double MESSAGE_SIZE = 18;
constexpr std::uint32_t MESSAGE_COLOR = 0x7A1030;
constexpr std::uint32_t MESSAGE_BACKGROUND = 0xFFF4F7;
constexpr std::uint32_t MESSAGE_BORDER = 0xD0406A;

std::weak_ptr<runtime::display::Stage>& messageStage() {
  static std::weak_ptr<runtime::display::Stage> stage;
  return stage;
}

void showOnStage(const std::string& text) {
  const std::shared_ptr<runtime::display::Stage> stage = messageStage().lock();
  if (!stage) return;
  auto field = std::make_shared<runtime::display::TextField>();
  field->setName("gameErrorMessage");
  field->setWordWrap(true);
  field->setMultiline(true);
  field->setSize(MESSAGE_SIZE);
  field->setTextColor(MESSAGE_COLOR);
  field->setBackground(true);
  field->setBackgroundColor(MESSAGE_BACKGROUND);
  field->setBorder(true);
  field->setBorderColor(MESSAGE_BORDER);
  field->setWidth(stage->stageWidth() - 2 * MESSAGE_MARGIN);
  field->setText(text + "\n" + GameError::TERMINATION);
  field->setHeight(field->textHeight() + MESSAGE_MARGIN);
  field->setX(MESSAGE_MARGIN);
  field->setY(MESSAGE_TOP);
  stage->addChild(field);
}

void scheduleExit() {
  static bool scheduled = false;
  if (scheduled) return;
  scheduled = true;
  if (runtime::system::FrameLoop::hasCurrent()) {
    runtime::system::FrameLoop::current().timers().setTimeout(GameError::EXIT_DELAY, [] {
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
  resources::Console::write(text);
  resources::Console::write(TERMINATION);
  std::cerr << text << '\n' << TERMINATION << std::endl;
  showOnStage(text);
  scheduleExit();
  throw GameError(text);
}

}  // namespace game_engine::error
