#include "kit/promotion/AdMark.h"

#include <memory>

#include "resources/i18n.h"
#include "runtime/display/TextField.h"

namespace kit::promotion {

namespace {

constexpr double PADDING_X = 7;
constexpr double PADDING_Y = 2;

}  // namespace

AdMark::AdMark() : text_(resources::i18n("广告")) {
  setName(NAME);
  setMouseEnabled(false);
  setMouseChildren(false);
  auto label = std::make_shared<runtime::display::TextField>();
  runtime::render::TextLayout::Style style;
  style.size = LABEL_SIZE;
  style.color = INK;
  style.bold = true;
  label->setFormat(style);
  label->setAutoSize(runtime::display::TextField::AutoSize::LEFT);
  label->setText(text_);
  label->setX(PADDING_X);
  label->setY(PADDING_Y);
  const double width = label->width() + 2 * PADDING_X;
  const double height = label->height() + 2 * PADDING_Y;
  graphics().lineStyle(2, INK);
  graphics().beginFill(FILL);
  graphics().drawRoundRect(0, 0, width, height, 10, 10);
  graphics().endFill();
  addChild(label);
}

}  // namespace kit::promotion
