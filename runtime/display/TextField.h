#pragma once

#include <cstdint>
#include <string>

#include "runtime/display/InteractiveObject.h"
#include "runtime/render/TextLayout.h"

namespace runtime::display {

// A box of text laid out by pango: one font, size, colour, weight and alignment for the whole
// text. Line breaks in the text always break lines; with wordWrap long lines also wrap at the
// box's width. With autoSize the box follows the text (keeping its left edge, centre or right
// edge); otherwise the text is cut at the box and scrolls by whole lines through scrollV.
// The text sits 2 pixels inside the box on every side. The mouse wheel over the box scrolls it.
class TextField : public InteractiveObject {
 public:
  enum class AutoSize { NONE, LEFT, CENTER, RIGHT };
  using Align = render::TextLayout::Align;

  static constexpr double GUTTER = 2;

  TextField();

  const std::string& text() const { return layout_.text(); }
  void setText(const std::string& text);

  const render::TextLayout::Style& format() const { return layout_.style(); }
  void setFormat(const render::TextLayout::Style& format);
  const std::string& font() const { return format().family; }
  void setFont(const std::string& family);
  double size() const { return format().size; }
  void setSize(double pixels);
  std::uint32_t textColor() const { return format().color; }
  void setTextColor(std::uint32_t rgb);
  bool bold() const { return format().bold; }
  void setBold(bool bold);
  Align align() const { return format().align; }
  void setAlign(Align align);

  AutoSize autoSize() const { return autoSize_; }
  void setAutoSize(AutoSize autoSize);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool wrap);
  // Whether typing may start new lines; this runtime has no text input, so it only records
  // the authored setting.
  bool multiline() const { return multiline_; }
  void setMultiline(bool multiline) { multiline_ = multiline; }

  bool background() const { return background_; }
  void setBackground(bool on);
  std::uint32_t backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::uint32_t rgb);
  bool border() const { return border_; }
  void setBorder(bool on);
  std::uint32_t borderColor() const { return borderColor_; }
  void setBorderColor(std::uint32_t rgb);

  // The box in local units. Setting it sizes the box, not the scale; under autoSize the text
  // decides again at the next change.
  double boxWidth() const { return width_; }
  double boxHeight() const { return height_; }
  void setWidth(double width) override;
  void setHeight(double height) override;

  double textWidth() const;
  double textHeight() const;
  int numLines() const;
  // The first line shown, from 1 to maxScrollV.
  int scrollV() const { return scrollV_; }
  void setScrollV(int line);
  // The first line that shows the last line at the bottom of the box.
  int maxScrollV() const;
  // The last line wholly shown.
  int bottomScrollV() const;

  void paintContent(cairo_t* cr) const override;
  std::optional<geom::Rectangle> contentBounds() const override;
  // The whole box takes input, not only the glyphs.
  bool hitContent(const geom::Point& local) const override;

 private:
  void relayout();
  // Never empty: a layout has at least one line.
  const std::vector<render::TextLayout::Line>& lines() const;

  render::TextLayout layout_;
  mutable std::vector<render::TextLayout::Line> lines_;
  AutoSize autoSize_ = AutoSize::NONE;
  bool wordWrap_ = false;
  bool multiline_ = false;
  bool background_ = false;
  std::uint32_t backgroundColor_ = 0xFFFFFF;
  bool border_ = false;
  std::uint32_t borderColor_ = 0x000000;
  double width_ = 100;
  double height_ = 100;
  int scrollV_ = 1;
};

}  // namespace runtime::display
