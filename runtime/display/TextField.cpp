/*
 * Shows text in a box with a gutter on each side, scrolled by whole lines counted from 1. Changes
 * to text, style, wrapping or box size go through relayout(), which drops the cached line metrics,
 * fits the box when auto-sizing, corrects the scroll position and asks for a repaint. Background
 * and border changes need only the repaint. Painting, bounds and hit tests all work from the same
 * width_ and height_.
 */
#include "runtime/display/TextField.h"

#include <algorithm>
#include <cmath>

#include "runtime/events/MouseEvent.h"

namespace runtime::display {

namespace {

// Cairo takes channels from 0 to 1, so 0xFF8000 becomes 1, about 0.502 and 0.
void setSourceRgb(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

}  // namespace

TextField::TextField() {
  // The wheel scrolls the text under the pointer, a line a step.
  addEventListener(events::MouseEvent::MOUSE_WHEEL, [this](events::Event& event) {
    setScrollV(scrollV() - static_cast<events::MouseEvent&>(event).delta);
  });
}

void TextField::setText(const std::string& text) {
  if (text == layout_.text()) return;
  layout_.setText(text);
  relayout();
}

void TextField::setFormat(const render::TextLayout::Style& format) {
  layout_.setStyle(format);
  relayout();
}

void TextField::setFont(const std::string& family) {
  auto style = format();
  style.family = family;
  setFormat(style);
}

void TextField::setSize(double pixels) {
  if (!std::isfinite(pixels) || pixels <= 0) return;
  auto style = format();
  style.size = pixels;
  setFormat(style);
}

void TextField::setTextColor(std::uint32_t rgb) {
  auto style = format();
  style.color = rgb & 0xFFFFFF;
  setFormat(style);
}

void TextField::setBold(bool bold) {
  auto style = format();
  style.bold = bold;
  setFormat(style);
}

void TextField::setAlign(Align align) {
  auto style = format();
  style.align = align;
  setFormat(style);
}

void TextField::setAutoSize(AutoSize autoSize) {
  autoSize_ = autoSize;
  relayout();
}

void TextField::setWordWrap(bool wrap) {
  wordWrap_ = wrap;
  relayout();
}

void TextField::setBackground(bool on) {
  background_ = on;
  invalidateContent();
}

void TextField::setBackgroundColor(std::uint32_t rgb) {
  backgroundColor_ = rgb & 0xFFFFFF;
  invalidateContent();
}

void TextField::setBorder(bool on) {
  border_ = on;
  invalidateContent();
}

void TextField::setBorderColor(std::uint32_t rgb) {
  borderColor_ = rgb & 0xFFFFFF;
  invalidateContent();
}

// When auto-sizing without wrapping, relayout() replaces this width with the text's own, and the
// given one only fixes the edge or centre the box is anchored to.
void TextField::setWidth(double width) {
  if (!std::isfinite(width)) return;
  width_ = std::max(0.0, width);
  relayout();
}

void TextField::setHeight(double height) {
  if (!std::isfinite(height)) return;
  height_ = std::max(0.0, height);
  relayout();
}

void TextField::relayout() {
  layout_.setWrapWidth(wordWrap_ ? std::optional<double>(std::max(0.0, width_ - 2 * GUTTER))
                                 : std::nullopt);
  // pango lays the text out when it is next measured or drawn: a field given its format, text
  // and box one after another lays out once, and never in a format it only passes through.
  lines_.clear();
  if (autoSize_ != AutoSize::NONE) {
    const auto size = layout_.size();
    if (!wordWrap_) {
      // The shift needs the old width, so width_ is replaced last. Going from x 100 and width 80
      // to width 50, RIGHT moves x to 130 and keeps the right edge at 180, while CENTER moves it
      // to 115 and keeps the middle at 140.
      const double width = std::ceil(size.width) + 2 * GUTTER;
      // The box grows from the anchor the mode names.
      if (autoSize_ == AutoSize::CENTER) setX(x() + (width_ - width) / 2);
      if (autoSize_ == AutoSize::RIGHT) setX(x() + (width_ - width));
      width_ = width;
    }
    height_ = std::ceil(size.height) + 2 * GUTTER;
  }
  if (scrollV_ > 1) scrollV_ = std::clamp(scrollV_, 1, maxScrollV());
  invalidateContent();
}

double TextField::textWidth() const { return layout_.size().width; }

double TextField::textHeight() const { return layout_.size().height; }

// An empty cache means not yet measured. Callers index the result unchecked, so they rely on the
// layout giving at least one line, even for empty text.
const std::vector<render::TextLayout::Line>& TextField::lines() const {
  if (lines_.empty()) lines_ = layout_.lines();
  return lines_;
}

int TextField::numLines() const { return static_cast<int>(lines().size()); }

int TextField::maxScrollV() const {
  const double visible = height_ - 2 * GUTTER;
  const auto& shown = lines();
  const double end = shown.back().top + shown.back().height;
  int first = numLines();
  while (first > 1 && end - shown[first - 2].top <= visible + 0.01) --first;
  return first;
}

int TextField::bottomScrollV() const {
  const double visible = height_ - 2 * GUTTER;
  const auto& shown = lines();
  const double top = shown[scrollV_ - 1].top;
  int last = scrollV_;
  // Since last counts from 1, shown[last] is the line after it. The top line counts even when it
  // does not fit whole.
  while (last < numLines() && shown[last].top + shown[last].height - top <= visible + 0.01) {
    ++last;
  }
  return last;
}

void TextField::setScrollV(int line) {
  const int clamped = std::clamp(line, 1, maxScrollV());
  if (clamped == scrollV_) return;
  scrollV_ = clamped;
  invalidateContent();
}

void TextField::paintContent(cairo_t* cr) const {
  cairo_save(cr);
  if (background_) {
    setSourceRgb(cr, backgroundColor_);
    cairo_rectangle(cr, 0, 0, width_, height_);
    cairo_fill(cr);
  }
  // This inner save confines the clip and the translation to the text, so the border below is
  // drawn unclipped in box coordinates.
  cairo_save(cr);
  cairo_rectangle(cr, GUTTER, GUTTER, std::max(0.0, width_ - 2 * GUTTER),
                  std::max(0.0, height_ - 2 * GUTTER));
  cairo_clip(cr);
  // Unwrapped lines align among themselves; the whole block then aligns inside the box.
  double offset = 0;
  if (!wordWrap_) {
    // The spare width is negative when the text is wider than the box; centred text then overhangs
    // both sides equally and is clipped.
    const double spare = width_ - 2 * GUTTER - layout_.size().width;
    if (align() == Align::CENTER) offset = spare / 2;
    if (align() == Align::RIGHT) offset = spare;
  }
  // Brings the top of the first visible line to the gutter; the lines above it fall outside the
  // clip.
  cairo_translate(cr, GUTTER + offset, GUTTER - lines()[scrollV_ - 1].top);
  layout_.draw(cr);
  cairo_restore(cr);
  if (border_) {
    setSourceRgb(cr, borderColor_);
    cairo_set_line_width(cr, 1);
    // The half-pixel inset keeps the 1-wide stroke inside the box: at width 100 it runs from 0.5
    // to 99.5 and covers 0 to 100.
    cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, width_ - 1), std::max(0.0, height_ - 1));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

std::optional<geom::Rectangle> TextField::contentBounds() const {
  if (width_ <= 0 || height_ <= 0) return std::nullopt;
  return geom::Rectangle{0, 0, width_, height_};
}

// The whole box takes hits, even where nothing is painted. The right and bottom edges are outside,
// so a box of zero size is never hit.
bool TextField::hitContent(const geom::Point& local) const {
  return local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_;
}

}  // namespace runtime::display
