#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace runtime::render {

// Lays out and draws UTF-8 text with pango. Sizes are in pixels of the local space: metrics are
// not hinted, so a layout measures the same at every scale it is drawn at.
class TextLayout {
 public:
  enum class Align { LEFT, CENTER, RIGHT };
  struct Style {
    std::string family = "DejaVu Sans";
    double size = 12;         // em size in pixels
    std::uint32_t color = 0;  // 0xRRGGBB
    bool bold = false;
    Align align = Align::LEFT;
    double leading = 0;  // extra pixels between lines
  };
  struct Size {
    double width = 0;
    double height = 0;
  };
  struct Line {
    double top = 0;
    double height = 0;
  };

  TextLayout();
  TextLayout(TextLayout&& other) noexcept;
  TextLayout& operator=(TextLayout&& other) noexcept;
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;
  ~TextLayout();

  void setText(const std::string& utf8);
  const std::string& text() const { return text_; }
  void setStyle(const Style& style);
  const Style& style() const { return style_; }
  // Lines wrap at word boundaries to this width; nothing: a line breaks only at a newline.
  void setWrapWidth(std::optional<double> width);

  // Logical extents of the whole text.
  Size size() const;
  std::vector<Line> lines() const;
  // Characters no installed font has a glyph for (drawn as boxes).
  int missingGlyphs() const;

  // Draws with the top-left of the layout at the user-space origin, in the style's colour.
  void draw(cairo_t* cr) const;

 private:
  PangoLayout* layout_ = nullptr;
  std::string text_;
  Style style_;
};

}  // namespace runtime::render
