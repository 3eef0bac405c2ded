#include "runtime/render/SvgDocument.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "runtime/geom/Matrix.h"
#include "runtime/render/ImageError.h"
#include "runtime/render/SvgSanitizer.h"

namespace runtime::render {

namespace {

// Documents without a size or a viewBox draw 1:1 in whatever viewport they get; this one is
// large enough not to cut them.
constexpr double UNSIZED_VIEWPORT = 4096;
// The largest side a document may declare: librsvg sizes its filter surfaces from it.
constexpr double MAX_DOCUMENT_SIDE = 16384;

// Kept pictures per document, their memory, and the largest side worth keeping.
constexpr std::size_t MAX_PICTURES = 64;
constexpr std::size_t MAX_PICTURE_BYTES = 8 << 20;
constexpr int MAX_PICTURE_SIDE = 1024;
// How far around librsvg's extents filtered art is looked for, and the largest area measured.
constexpr double FILTER_MARGIN = 16;
constexpr int MAX_MEASURE_SIDE = 4096;
// librsvg sizes the offscreen groups of translucent, masked and filtered art by the document's
// viewport under the transform, whatever the clip; art under a scale that would make them
// larger than this many pixels is drawn at a scale that does not, and magnified.
constexpr double MAX_OFFSCREEN_PIXELS = 2048.0 * 2048.0;
// An offset this close to a whole pixel counts as one.
constexpr double WHOLE_PIXEL = 1e-6;
// A document is cut into a window when the clip shows at most this share of it; windows are
// aligned to this many of its pixels, reach this many device pixels past the clip, and so many
// are kept per document.
constexpr double WINDOW_SHARE = 0.5;
constexpr double WINDOW_GRID = 64;
constexpr double WINDOW_MARGIN = 2;
constexpr std::size_t MAX_WINDOWS = 4;

std::string reference(const std::string& id) {
  if (id.empty() || id[0] == '#') return id;
  return "#" + id;
}

const char* referenceOrNull(const std::string& ref) { return ref.empty() ? nullptr : ref.c_str(); }

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

RsvgRectangle toRsvg(const cairo_rectangle_t& r) { return {r.x, r.y, r.width, r.height}; }

const cairo_user_data_key_t DRAWN_ONCE{};

// Documents no longer held that still keep what drawing them made. Never destroyed, like the
// documents that may leave it during static destruction.
std::vector<const SvgDocument*>& idleDocuments() {
  static auto* documents = new std::vector<const SvgDocument*>;
  return *documents;
}

bool drawnOnce(cairo_t* cr) { return cairo_get_user_data(cr, &DRAWN_ONCE) != nullptr; }

// The corners of the clip of `cr` in device pixels.
struct ClipExtents {
  double x1, y1, x2, y2;
};

ClipExtents deviceClipExtents(cairo_t* cr) {
  ClipExtents extents{};
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &extents.x1, &extents.y1, &extents.x2, &extents.y2);
  cairo_restore(cr);
  return extents;
}

// Whether the text may set a filter: a filter element, or a filter property in an attribute, a
// style attribute or a style sheet (`filter="blur(4px)"`, `filter: url(#f)`), in any letter
// case. Counting too much only draws a document whole and measures its art from pixels.
bool mentionsFilters(std::string_view text) {
  constexpr std::string_view NAME = "filter";
  auto lowered = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  for (std::size_t at = 0; at + NAME.size() <= text.size(); ++at) {
    if (!std::equal(NAME.begin(), NAME.end(), text.begin() + at,
                    [&](char a, char b) { return a == lowered(b); })) {
      continue;
    }
    if (at > 0 && (text[at - 1] == '<' || text[at - 1] == ':')) return true;
    std::size_t next = at + NAME.size();
    while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
    if (next < text.size() && (text[next] == '=' || text[next] == ':')) return true;
  }
  return false;
}

// librsvg aborts on a filter drawn into an empty viewport, and a huge one costs its surfaces.
bool usableSide(double side) { return side > 0 && side <= MAX_DOCUMENT_SIDE; }

}  // namespace

SvgDocument::SvgDocument(std::span<const std::uint8_t> bytes, Parsing parsing)
    : source_(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {
  pugi::xml_document xml;
  const pugi::xml_parse_result parsed =
      xml.load_buffer(source_.data(), source_.size(), pugi::parse_full | pugi::parse_ws_pcdata);
  if (!parsed) throw ImageError(std::string("broken SVG: ") + parsed.description());
  struct IdCollector : pugi::xml_tree_walker {
    std::set<std::string>& ids;
    explicit IdCollector(std::set<std::string>& into) : ids(into) {}
    bool for_each(pugi::xml_node& node) override {
      if (const pugi::xml_attribute id = node.attribute("id")) ids.emplace(id.value());
      return true;
    }
  } collector(ids_);
  xml.traverse(collector);
  if (parsing == Parsing::NOW) parse();
}

SvgDocument::~SvgDocument() {
  std::erase(idleDocuments(), this);
  if (handle_) g_object_unref(handle_);
}

void SvgDocument::parse() const {
  if (handle_) return;
  // What librsvg is asked to do is bounded first.
  const std::optional<std::string> bounded = boundedText();
  const std::string& text = bounded ? *bounded : source_;
  GError* error = nullptr;
  GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), text.size(), nullptr);
  RsvgHandle* handle =
      rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
  g_object_unref(stream);
  if (!handle) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw ImageError("broken SVG: " + message);
  }
  double width = 0, height = 0;
  gboolean hasViewBox = FALSE;
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                       &viewBox);
  cairo_rectangle_t viewport{0, 0, UNSIZED_VIEWPORT, UNSIZED_VIEWPORT};
  const bool sized = rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height);
  if (sized) {
    viewport = {0, 0, width, height};
  } else if (hasViewBox) {
    viewport = {0, 0, viewBox.width, viewBox.height};
  }
  if (!usableSide(viewport.width) || !usableSide(viewport.height)) {
    g_object_unref(handle);
    throw ImageError("SVG of " + std::to_string(viewport.width) + " x " +
                     std::to_string(viewport.height) +
                     " pixels: each side must be above 0 and at most " +
                     std::to_string(static_cast<int>(MAX_DOCUMENT_SIDE)));
  }
  handle_ = handle;
  viewport_ = viewport;
  hasFilters_ = mentionsFilters(text);
  // A filter's blur reaches across a window's edge, and a scaled viewBox would place a window's
  // content through other rounding: such documents are always drawn whole, as are those without
  // a size of their own, whose viewport a window would change.
  windowable_ =
      !hasFilters_ &&
      (hasViewBox ? viewBox.width == viewport.width && viewBox.height == viewport.height : sized);
  viewBoxCorner_ = {viewBox.x, viewBox.y};
}

std::optional<std::string> SvgDocument::boundedText() const {
  return SvgSanitizer::sanitize(
      std::span(reinterpret_cast<const std::uint8_t*>(source_.data()), source_.size()));
}

void SvgDocument::keepWindowText(std::string_view text) const {
  std::size_t at = 0;
  for (;; at += 4) {
    at = text.find("<svg", at);
    if (at == std::string_view::npos || at + 4 >= text.size()) return;
    const char next = text[at + 4];
    if (std::isspace(static_cast<unsigned char>(next)) || next == '>' || next == '/') break;
  }
  const std::size_t attributes = at + 4;
  std::string tail;
  std::size_t pos = attributes;
  auto space = [&] {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  };
  for (;;) {
    const std::size_t start = pos;
    space();
    if (pos >= text.size()) return;
    if (text[pos] == '>' || text[pos] == '/') break;
    const std::size_t name = pos;
    while (pos < text.size() && text[pos] != '=' && text[pos] != '>' &&
           !std::isspace(static_cast<unsigned char>(text[pos]))) {
      ++pos;
    }
    const std::string_view attribute = text.substr(name, pos - name);
    space();
    if (pos >= text.size() || text[pos] != '=') return;
    ++pos;
    space();
    if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) return;
    const std::size_t close = text.find(text[pos], pos + 1);
    if (close == std::string_view::npos) return;
    pos = close + 1;
    if (attribute != "width" && attribute != "height" && attribute != "viewBox") {
      tail += text.substr(start, pos - start);
    }
  }
  rootHead_ = text.substr(0, attributes);
  rootTail_ = tail + std::string(text.substr(pos));
}

double SvgDocument::width() const {
  parse();
  return viewport_.width;
}

double SvgDocument::height() const {
  parse();
  return viewport_.height;
}

bool SvgDocument::declaresElement(const std::string& id) const {
  return id.empty() || ids_.contains(id[0] == '#' ? id.substr(1) : id);
}

bool SvgDocument::hasElement(const std::string& id) const {
  parse();
  const std::string ref = reference(id);
  return ref.empty() || rsvg_handle_has_sub(handle_, ref.c_str());
}

std::optional<geom::Rectangle> SvgDocument::bounds(const std::string& id) const {
  return cachedBounds(reference(id));
}

const std::optional<geom::Rectangle>& SvgDocument::cachedBounds(const std::string& ref) const {
  auto found = bounds_.find(ref);
  if (found != bounds_.end()) return found->second;
  std::optional<geom::Rectangle> result;
  const RsvgRectangle viewport = toRsvg(viewport_);
  RsvgRectangle ink{};
  RsvgRectangle logical{};
  GError* error = nullptr;
  if (!hasElement(ref)) {
    // Unknown: no bounds.
  } else if (!rsvg_handle_get_geometry_for_layer(handle_, referenceOrNull(ref), &viewport, &ink,
                                                 &logical, &error)) {
    g_error_free(error);
  } else if (ink.width > 0 && ink.height > 0) {
    result = geom::Rectangle{ink.x, ink.y, ink.width, ink.height};
    // librsvg measures the ink of some open strokes (a straight line, say) from the document's
    // corner; art lying well away from the corner is then measured from its pixels.
    const bool fromCorner = ink.x == 0 && ink.y == 0 && (logical.x > 0 || logical.y > 0);
    if (hasFilters_ || fromCorner) result = measuredBounds(ref, *result);
  }
  return bounds_.emplace(ref, result).first->second;
}

// librsvg's extents leave out what filter effects (blurs, shadows) add around an element, so
// with filters (or extents librsvg got wrong) they are measured from the painted pixels instead.
std::optional<geom::Rectangle> SvgDocument::measuredBounds(const std::string& ref,
                                                           const geom::Rectangle& ink) const {
  const double margin = std::max(ink.width, ink.height) + FILTER_MARGIN;
  geom::Rectangle around = ink;
  around.inflate(margin, margin);
  const PixelRect area = PixelRect::covering(around);
  if (area.width > MAX_MEASURE_SIDE || area.height > MAX_MEASURE_SIDE) return around;
  Image image(area.width, area.height);
  cairo_t* cr = cairo_create(image.surface());
  cairo_translate(cr, -area.x, -area.y);
  // Straight through librsvg: the picture path that renderDirect may take needs these bounds.
  renderLayer(cr, ref);
  cairo_destroy(cr);
  cairo_surface_flush(image.surface());
  int left = area.width, top = area.height, right = -1, bottom = -1;
  for (int y = 0; y < area.height; ++y) {
    const std::uint32_t* line = image.row(y);
    for (int x = 0; x < area.width; ++x) {
      if (line[x] >> 24) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) return std::nullopt;
  // A pixel of slack: the measure is at one pixel per unit.
  return geom::Rectangle{area.x + left - 1.0, area.y + top - 1.0, right - left + 3.0,
                         bottom - top + 3.0};
}

bool SvgDocument::renderDirect(cairo_t* cr, const std::string& ref) const {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const bool upright = m.xy == 0 && m.yx == 0 && m.xx >= 0 && m.yy >= 0;
  if (const Window* part = upright ? window(cr, m) : nullptr;
      part && part->area.width * m.xx * part->area.height * m.yy <= MAX_OFFSCREEN_PIXELS) {
    const bool drawn = renderLayer(part->handle.get(), part->area, cr, ref);
    if (drawnOnce(cr)) windows_.remove_if([&](const Window& w) { return &w == part; });
    return drawn;
  }
  if (!upright || offscreenPixels(m.xx, m.yy) > MAX_OFFSCREEN_PIXELS) {
    return renderThroughPicture(cr, ref, m);
  }
  return renderLayer(cr, ref);
}

bool SvgDocument::renderLayer(cairo_t* cr, const std::string& ref) const {
  return renderLayer(handle_, viewport_, cr, ref);
}

bool SvgDocument::renderLayer(RsvgHandle* handle, const cairo_rectangle_t& viewport, cairo_t* cr,
                              const std::string& ref) {
  const RsvgRectangle area = toRsvg(viewport);
  GError* error = nullptr;
  cairo_save(cr);
  const bool drawn = rsvg_handle_render_layer(handle, cr, referenceOrNull(ref), &area, &error);
  cairo_restore(cr);
  if (!drawn) g_error_free(error);
  return drawn;
}

// librsvg makes each offscreen group (translucent or masked art) as large as the viewport it
// is given, whatever the clip; a copy of the document whose viewport is only the part that
// shows, drawn where that part lies, paints the same pixels there with groups of that size.
// Documents larger than kept pictures are cut so whenever the clip shows a small part; others
// only under a scale that makes them too large whole (a small element enlarged for its hit mask).
const SvgDocument::Window* SvgDocument::window(cairo_t* cr, const cairo_matrix_t& m) const {
  if (!windowable_ || m.xx <= 0 || m.yy <= 0) return nullptr;
  const bool large = viewport_.width > MAX_PICTURE_SIDE || viewport_.height > MAX_PICTURE_SIDE;
  if (!large && offscreenPixels(m.xx, m.yy) <= MAX_OFFSCREEN_PIXELS) return nullptr;
  const auto [x1, y1, x2, y2] = deviceClipExtents(cr);
  const double width = viewport_.width * m.xx, height = viewport_.height * m.yy;
  const double left = std::max(x1 - WINDOW_MARGIN, m.x0);
  const double top = std::max(y1 - WINDOW_MARGIN, m.y0);
  const double right = std::min(x2 + WINDOW_MARGIN, m.x0 + width);
  const double bottom = std::min(y2 + WINDOW_MARGIN, m.y0 + height);
  if (right <= left || bottom <= top) return nullptr;
  if ((right - left) * (bottom - top) > WINDOW_SHARE * width * height) return nullptr;
  // The window's edges on a grid of about WINDOW_GRID device pixels (as many of the viewport's
  // under a scale up to 1), so that nearby clips share a window, and its corner on a whole pixel
  // of the viewport that lies on a whole device pixel from the document's corner: librsvg
  // places its groups' pixels from there, so any other corner would shift their sampling.
  const auto grid = [](double scale) {
    return std::max(1.0, std::floor(WINDOW_GRID / std::max(1.0, scale)));
  };
  const auto corner = [&](double distance, double scale) -> std::optional<double> {
    const double step = grid(scale);
    double at = std::floor(std::max(0.0, distance / scale) / step) * step;
    for (int tries = 0; tries < WINDOW_GRID && at >= 0; ++tries, --at) {
      if (std::floor(at * scale) == at * scale) return at;
    }
    return std::nullopt;
  };
  const auto end = [&](double distance, double scale, double side) {
    const double step = grid(scale);
    return std::min(side, std::ceil(distance / scale / step) * step);
  };
  const auto wx1 = corner(left - m.x0, m.xx), wy1 = corner(top - m.y0, m.yy);
  if (!wx1 || !wy1) return nullptr;
  const double wx2 = end(right - m.x0, m.xx, viewport_.width);
  const double wy2 = end(bottom - m.y0, m.yy, viewport_.height);
  const cairo_rectangle_t area{*wx1, *wy1, wx2 - *wx1, wy2 - *wy1};
  auto found = std::find_if(windows_.begin(), windows_.end(), [&](const Window& w) {
    return w.area.x == area.x && w.area.y == area.y && w.area.width == area.width &&
           w.area.height == area.height;
  });
  if (found == windows_.end()) {
    // The text is cut only for documents that get a window: others keep no copy of it.
    if (rootHead_.empty()) {
      const std::optional<std::string> bounded = boundedText();
      keepWindowText(bounded ? *bounded : source_);
      if (rootHead_.empty()) {
        windowable_ = false;
        return nullptr;
      }
    }
    const std::string size = number(area.width) + "\" height=\"" + number(area.height);
    const std::string text = rootHead_ + " width=\"" + size + "\" viewBox=\"" +
                             number(viewBoxCorner_.x + area.x) + " " +
                             number(viewBoxCorner_.y + area.y) + " " + number(area.width) + " " +
                             number(area.height) + "\"" + rootTail_;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()),
                                                   text.size(), nullptr);
    double w = 0, h = 0;
    if (!handle || !rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w != area.width ||
        h != area.height) {
      // A root this code does not read the same way librsvg does: drawn whole from now on.
      if (handle) g_object_unref(handle);
      windowable_ = false;
      rootHead_.clear();
      rootTail_.clear();
      return nullptr;
    }
    if (windows_.size() >= MAX_WINDOWS) {
      windows_.erase(
          std::min_element(windows_.begin(), windows_.end(),
                           [](const Window& a, const Window& b) { return a.used < b.used; }));
    }
    windows_.push_back({area, {handle, &g_object_unref}});
    found = std::prev(windows_.end());
  }
  found->used = ++uses_;
  return &*found;
}

double SvgDocument::offscreenPixels(double scaleX, double scaleY) const {
  return viewport_.width * scaleX * viewport_.height * scaleY;
}

// A turn or a mirror narrows librsvg's offscreen groups to nothing or below zero: it then
// draws nothing, or fails and leaves a saved state behind in the context; a large scale makes
// them as large as the whole document under it. So such art is drawn under an upright scale u,
// the same resolution along each of its axes and bounded in its offscreen size, into a picture
// cut to the clip, which is then painted through m·u⁻¹.
bool SvgDocument::renderThroughPicture(cairo_t* cr, const std::string& ref,
                                       const cairo_matrix_t& m) const {
  const auto& bounds = cachedBounds(ref);
  if (!bounds) return false;
  double scaleX = std::hypot(m.xx, m.yx), scaleY = std::hypot(m.xy, m.yy);
  const double pixels = offscreenPixels(scaleX, scaleY);
  if (pixels > MAX_OFFSCREEN_PIXELS) {
    const double bounded = std::sqrt(MAX_OFFSCREEN_PIXELS / pixels);
    scaleX *= bounded;
    scaleY *= bounded;
  }
  // From device pixels to the upright picture's space.
  cairo_matrix_t upright, toPicture = m;
  cairo_matrix_init_scale(&upright, scaleX, scaleY);
  if (cairo_matrix_invert(&toPicture) != CAIRO_STATUS_SUCCESS) return false;
  cairo_matrix_multiply(&toPicture, &toPicture, &upright);
  // Art that only turns or skews keeps its upright picture: each new angle is painted from it.
  if (const Picture* kept = picture(ref, upright, true)) {
    paintThrough(cr, kept->image, kept->area, toPicture);
    return true;
  }
  // Only the part that can show: the art's box cut to the clip seen from the picture.
  const auto [x1, y1, x2, y2] = deviceClipExtents(cr);
  const geom::Matrix deviceToPicture{toPicture.xx, toPicture.yx, toPicture.xy,
                                     toPicture.yy, toPicture.x0, toPicture.y0};
  const geom::Rectangle box =
      geom::Matrix{upright.xx, 0, 0, upright.yy, 0, 0}.transformRect(*bounds).intersection(
          deviceToPicture.transformRect({x1, y1, x2 - x1, y2 - y1}));
  if (box.isEmpty()) return true;
  const PixelRect covering = PixelRect::covering(box);
  const PixelRect area{covering.x - 1, covering.y - 1, covering.width + 2, covering.height + 2};
  if (area.width > MAX_MEASURE_SIDE || area.height > MAX_MEASURE_SIDE) return false;
  Image picture(area.width, area.height);
  cairo_t* pictureContext = cairo_create(picture.surface());
  cairo_translate(pictureContext, -area.x, -area.y);
  cairo_transform(pictureContext, &upright);
  const bool drawn = renderLayer(pictureContext, ref);
  cairo_destroy(pictureContext);
  if (!drawn) return false;
  cairo_surface_mark_dirty(picture.surface());
  paintThrough(cr, picture, area, toPicture);
  return true;
}

void SvgDocument::paintThrough(cairo_t* cr, const Image& picture, const PixelRect& area,
                               cairo_matrix_t toPicture) {
  cairo_matrix_t offset;
  cairo_matrix_init_translate(&offset, -area.x, -area.y);
  cairo_matrix_multiply(&toPicture, &toPicture, &offset);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture.surface());
  cairo_pattern_set_matrix(pattern, &toPicture);
  cairo_set_source(cr, pattern);
  cairo_paint(cr);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
}

// Unless `eager`, a transform seen for the first time is only noted: art that turns or scales
// on every frame is drawn directly instead of filling the store with pictures used once.
const SvgDocument::Picture* SvgDocument::picture(const std::string& ref,
                                                 const cairo_matrix_t& linear, bool eager) const {
  auto found = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& p) {
    return p.id == ref && p.a == linear.xx && p.b == linear.yx && p.c == linear.xy &&
           p.d == linear.yy;
  });
  if (found == pictures_.end()) {
    if (pictures_.size() >= MAX_PICTURES) evict(0);
    pictures_.push_back({ref, linear.xx, linear.yx, linear.xy, linear.yy, Image(), {}, ++uses_});
    if (!eager) return nullptr;
    found = std::prev(pictures_.end());
  }
  found->used = ++uses_;
  if (!found->image.empty()) return &*found;

  const auto& bounds = cachedBounds(ref);
  if (!bounds) return nullptr;
  const geom::Rectangle box =
      geom::Matrix{linear.xx, linear.yx, linear.xy, linear.yy, 0, 0}.transformRect(*bounds);
  const PixelRect covering = PixelRect::covering(box);
  const PixelRect area{covering.x - 1, covering.y - 1, covering.width + 2, covering.height + 2};
  const std::size_t bytes = static_cast<std::size_t>(area.area()) * 4;
  if (area.width > MAX_PICTURE_SIDE || area.height > MAX_PICTURE_SIDE) return nullptr;
  Picture& picture = *found;
  evict(bytes);
  picture.image = Image(area.width, area.height);
  picture.area = area;
  bytes_ += bytes;
  cairo_t* cr = cairo_create(picture.image.surface());
  cairo_translate(cr, -area.x, -area.y);
  cairo_transform(cr, &linear);
  renderDirect(cr, ref);
  cairo_destroy(cr);
  return &picture;
}

// Drops the least recently used entries (the newest is kept) until `incoming` more bytes fit
// the budget and there is room for one more entry.
void SvgDocument::evict(std::size_t incoming) const {
  while (!pictures_.empty() &&
         (bytes_ + incoming > MAX_PICTURE_BYTES || pictures_.size() >= MAX_PICTURES)) {
    auto oldest =
        std::min_element(pictures_.begin(), pictures_.end(),
                         [](const Picture& x, const Picture& y) { return x.used < y.used; });
    if (oldest->used == uses_) return;
    bytes_ -= static_cast<std::size_t>(oldest->image.width()) * oldest->image.height() * 4;
    pictures_.erase(oldest);
  }
}

bool SvgDocument::render(cairo_t* cr, const std::string& id) const {
  const std::string ref = reference(id);
  if (!hasElement(ref)) return false;
  // A context that refused a transform (a zero scale) draws nothing; librsvg would only warn.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const double x = std::round(m.x0), y = std::round(m.y0);
  if (std::abs(m.x0 - x) > WHOLE_PIXEL || std::abs(m.y0 - y) > WHOLE_PIXEL || drawnOnce(cr)) {
    return renderDirect(cr, ref);
  }
  const cairo_matrix_t linear{m.xx, m.yx, m.xy, m.yy, 0, 0};
  const Picture* cached = picture(ref, linear);
  if (!cached) return renderDirect(cr, ref);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, cached->image.surface(), x + cached->area.x, y + cached->area.y);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

void SvgDocument::hold() const {
  if (holds_++ == 0) std::erase(idleDocuments(), this);
}

void SvgDocument::release() const {
  if (--holds_ > 0) return;
  idleFrames_ = 0;
  idleDocuments().push_back(this);
}

void SvgDocument::unloadIdle() {
  std::erase_if(idleDocuments(), [](const SvgDocument* document) {
    if (++document->idleFrames_ <= IDLE_FRAMES) return false;
    document->unload();
    return true;
  });
}

void SvgDocument::unload() const {
  windows_.clear();
  // Which transforms were seen stays known, so that art shown again is drawn as it was before.
  for (Picture& picture : pictures_) picture.image = Image();
  bytes_ = 0;
  rootHead_.clear();
  rootTail_.clear();
  if (handle_) g_object_unref(handle_);
  handle_ = nullptr;
}

void SvgDocument::markDrawnOnce(cairo_t* cr) {
  // Any non-null value marks it; the key's own address is one that lives as long as the context.
  cairo_set_user_data(cr, &DRAWN_ONCE, const_cast<cairo_user_data_key_t*>(&DRAWN_ONCE), nullptr);
}

}  // namespace runtime::render
