/*
 * Builds the whole badge in the constructor: the label is styled and measured first, then the
 * background is drawn to fit it. The width is fixed, while the height follows the text.
 */
#include "kit/promotion/AdMark.h"

#include <algorithm>

#include "resources/i18n.h"
#include "runtime/display/TextField.h"

namespace kit::promotion {

namespace {

constexpr double PADDING_X = 2;
constexpr double PADDING_Y = 1;

}  // namespace

AdMark::AdMark() : AdMark(resources::i18n("广告")) {}

AdMark::AdMark(const std::string& word) : label_(std::make_shared<runtime::display::TextField>()) {
  setName(NAME);
  setMouseEnabled(false);
  setMouseChildren(false);
  runtime::render::TextLayout::Style style;
  style.size = LABEL_SIZE;
  style.color = INK;
  style.bold = true;
  style.align = runtime::render::TextLayout::Align::CENTER;
  // Chinese in the CJK face the kit's other Chinese texts use.
  const bool latin = std::all_of(word.begin(), word.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // One byte of 0x80 or above, as in every UTF-8 character outside ASCII, selects the CJK face for
  // the whole word.
  style.family = latin ? "DejaVu Sans" : "Noto Sans CJK SC";
  label_->setFormat(style);
  label_->setWidth(LABEL_WIDTH);
  label_->setText(word);
  // Measured after the format, width and text are set, since it depends on them; the gutter counts
  // once above and once below.
  label_->setHeight(label_->textHeight() + 2 * runtime::display::TextField::GUTTER);
  label_->setX(PADDING_X);
  label_->setY(PADDING_Y);
  graphics().lineStyle(2, INK);
  graphics().beginFill(FILL);
  graphics().drawRoundRect(0, 0, LABEL_WIDTH + 2 * PADDING_X, label_->height() + 2 * PADDING_Y, 10,
                           10);
  graphics().endFill();
  addChild(label_);
}

}  // namespace kit::promotion
