#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "runtime/geom/Rectangle.h"

typedef struct _RsvgHandle RsvgHandle;

namespace runtime::render {

// A parsed SVG document. Coordinates are the document's own pixels (its width and height at
// 96 dpi): an element drawn alone keeps the place it has in the whole document.
class SvgDocument {
 public:
  // Throws ImageError for bytes that are not SVG. References to other files are not followed.
  explicit SvgDocument(std::span<const std::uint8_t> bytes);
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;
  ~SvgDocument();

  double width() const { return viewport_.width; }
  double height() const { return viewport_.height; }

  // An element is named by its id, with or without a leading '#'; an empty id is the document.
  bool hasElement(const std::string& id) const;
  // Painted extents (strokes included); nothing for an unknown or empty element.
  std::optional<geom::Rectangle> bounds(const std::string& id = "") const;
  // Draws under the current transform of `cr`; false when the element is unknown.
  bool render(cairo_t* cr, const std::string& id = "") const;

 private:
  RsvgHandle* handle_ = nullptr;
  cairo_rectangle_t viewport_{0, 0, 0, 0};
};

}  // namespace runtime::render
