// SVG documents: any bytes either fail with an ImageError or give a document that measures and
// draws, whole and by element, straight and mirrored, without taking the process down.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "runtime/render/Image.h"
#include "runtime/render/ImageError.h"
#include "runtime/render/SvgDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using runtime::render::SvgDocument;
  std::unique_ptr<SvgDocument> document;
  try {
    document = std::make_unique<SvgDocument>(std::span<const std::uint8_t>(data, size));
  } catch (const runtime::render::ImageError&) {
    return 0;
  }
  runtime::render::Image target(64, 64);
  for (const char* id : {"", "a", "b"}) {
    document->bounds(id);
    for (const double scale : {1.0, -0.5}) {
      cairo_t* cr = cairo_create(target.surface());
      cairo_scale(cr, scale, 0.5);
      document->render(cr, id);
      cairo_destroy(cr);
    }
  }
  return 0;
}
