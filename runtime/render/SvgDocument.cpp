#include "runtime/render/SvgDocument.h"

#include <librsvg/rsvg.h>

#include <string>

#include "runtime/render/ImageError.h"

namespace runtime::render {

namespace {

// Documents without a size or a viewBox draw 1:1 in whatever viewport they get; this one is
// large enough not to cut them.
constexpr double UNSIZED_VIEWPORT = 4096;

std::string reference(const std::string& id) {
  if (id.empty() || id[0] == '#') return id;
  return "#" + id;
}

const char* referenceOrNull(const std::string& ref) { return ref.empty() ? nullptr : ref.c_str(); }

RsvgRectangle toRsvg(const cairo_rectangle_t& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

SvgDocument::SvgDocument(std::span<const std::uint8_t> bytes) {
  GError* error = nullptr;
  GInputStream* stream = g_memory_input_stream_new_from_data(bytes.data(), bytes.size(), nullptr);
  handle_ =
      rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
  g_object_unref(stream);
  if (!handle_) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw ImageError("broken SVG: " + message);
  }
  double width = 0, height = 0;
  gboolean hasViewBox = FALSE;
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle_, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                       &viewBox);
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle_, &width, &height)) {
    viewport_ = {0, 0, width, height};
  } else if (hasViewBox) {
    viewport_ = {0, 0, viewBox.width, viewBox.height};
  } else {
    viewport_ = {0, 0, UNSIZED_VIEWPORT, UNSIZED_VIEWPORT};
  }
}

SvgDocument::~SvgDocument() { g_object_unref(handle_); }

bool SvgDocument::hasElement(const std::string& id) const {
  const std::string ref = reference(id);
  return ref.empty() || rsvg_handle_has_sub(handle_, ref.c_str());
}

std::optional<geom::Rectangle> SvgDocument::bounds(const std::string& id) const {
  const std::string ref = reference(id);
  if (!hasElement(ref)) return std::nullopt;
  const RsvgRectangle viewport = toRsvg(viewport_);
  RsvgRectangle ink{};
  GError* error = nullptr;
  if (!rsvg_handle_get_geometry_for_layer(handle_, referenceOrNull(ref), &viewport, &ink, nullptr,
                                          &error)) {
    g_error_free(error);
    return std::nullopt;
  }
  if (ink.width <= 0 || ink.height <= 0) return std::nullopt;
  return geom::Rectangle{ink.x, ink.y, ink.width, ink.height};
}

bool SvgDocument::render(cairo_t* cr, const std::string& id) const {
  const std::string ref = reference(id);
  if (!hasElement(ref)) return false;
  const RsvgRectangle viewport = toRsvg(viewport_);
  GError* error = nullptr;
  if (!rsvg_handle_render_layer(handle_, cr, referenceOrNull(ref), &viewport, &error)) {
    g_error_free(error);
    return false;
  }
  return true;
}

}  // namespace runtime::render
