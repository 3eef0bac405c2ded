/*
 * Keeps one pango layout that the setters feed, the measuring methods read and draw paints on a
 * cairo context. Pango counts in whole units of 1/PANGO_SCALE pixel, so lengths are converted on
 * the way in and out. The colour is not handed to the layout; draw takes it from the kept style.
 * The constructor applies the default style, so measuring and drawing work before setStyle is
 * called.
 */
#include "runtime/render/TextLayout.h"

#include <pango/pangocairo.h>

#include <utility>

#include "runtime/render/FontConfiguration.h"

namespace runtime::render {

namespace {

PangoLayout* createLayout() {
  FontConfiguration::load();
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinted metrics and rounded glyph positions snap to whole pixels, which would make the measured
  // widths depend on the scale.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  PangoLayout* layout = pango_layout_new(context);
  // The layout holds its own reference to the context, so only the local one is dropped here.
  g_object_unref(context);
  // A word wider than the wrap width is broken between characters.
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  return layout;
}

PangoAlignment pangoAlignment(TextLayout::Align align) {
  switch (align) {
    case TextLayout::Align::CENTER:
      return PANGO_ALIGN_CENTER;
    case TextLayout::Align::RIGHT:
      return PANGO_ALIGN_RIGHT;
    case TextLayout::Align::LEFT:
      break;
  }
  return PANGO_ALIGN_LEFT;
}

double fromPango(int units) { return static_cast<double>(units) / PANGO_SCALE; }
// Rounds to the nearest unit for lengths from zero up: 0.3 pixels is 307.2 units, 307.7 with the
// half added, cut to 307.
int toPango(double pixels) { return static_cast<int>(pixels * PANGO_SCALE + 0.5); }

}  // namespace

TextLayout::TextLayout() : layout_(createLayout()) { setStyle(style_); }

// The source is left with a null layout, which its destructor and a later assignment to it allow
// for.
TextLayout::TextLayout(TextLayout&& other) noexcept
    : layout_(std::exchange(other.layout_, nullptr)),
      text_(std::move(other.text_)),
      style_(std::move(other.style_)) {}

TextLayout& TextLayout::operator=(TextLayout&& other) noexcept {
  if (this != &other) {
    if (layout_) g_object_unref(layout_);
    layout_ = std::exchange(other.layout_, nullptr);
    text_ = std::move(other.text_);
    style_ = std::move(other.style_);
  }
  return *this;
}

TextLayout::~TextLayout() {
  if (layout_) g_object_unref(layout_);
}

void TextLayout::setText(const std::string& utf8) {
  // text() gives back the bytes as passed in, even where the layout shows a repaired copy.
  text_ = utf8;
  // pango refuses invalid UTF-8 wholesale; show what is valid instead of nothing.
  gchar* valid = g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size()));
  pango_layout_set_text(layout_, valid, -1);
  g_free(valid);
}

void TextLayout::setStyle(const Style& style) {
  style_ = style;
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, style.family.c_str());
  // An absolute size is in pango units, not points: 12 pixels is 12288. Zero or less becomes a
  // single unit.
  pango_font_description_set_absolute_size(font, style.size > 0 ? style.size * PANGO_SCALE : 1);
  pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout_, font);
  pango_font_description_free(font);
  pango_layout_set_alignment(layout_, pangoAlignment(style.align));
  pango_layout_set_spacing(layout_, toPango(style.leading));
}

void TextLayout::setWrapWidth(std::optional<double> width) {
  // Pango takes -1 as no wrapping, so a negative width is raised to 0 and cannot switch wrapping
  // off.
  pango_layout_set_width(layout_, width ? toPango(*width > 0 ? *width : 0) : -1);
}

TextLayout::Size TextLayout::size() const {
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return {fromPango(logical.width), fromPango(logical.height)};
}

std::vector<TextLayout::Line> TextLayout::lines() const {
  std::vector<Line> result;
  PangoLayoutIter* iter = pango_layout_get_iter(layout_);
  // Even an empty layout has one line, so the first is read before moving on.
  do {
    int top = 0, bottom = 0;
    pango_layout_iter_get_line_yrange(iter, &top, &bottom);
    result.push_back({fromPango(top), fromPango(bottom - top)});
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return result;
}

int TextLayout::missingGlyphs() const { return pango_layout_get_unknown_glyphs_count(layout_); }

void TextLayout::draw(cairo_t* cr) const {
  cairo_save(cr);
  // Each byte becomes a fraction of 255: 0xFF8000 gives 1, 0.502 and 0.
  cairo_set_source_rgb(cr, ((style_.color >> 16) & 0xFF) / 255.0,
                       ((style_.color >> 8) & 0xFF) / 255.0, (style_.color & 0xFF) / 255.0);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, layout_);
  cairo_restore(cr);
}

}  // namespace runtime::render
