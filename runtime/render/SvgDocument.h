#pragma once

#include <cairo.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/render/Image.h"
#include "runtime/render/PixelRect.h"

typedef struct _RsvgHandle RsvgHandle;

namespace runtime::render {

// A parsed SVG document. Coordinates are the document's own pixels (its width and height at
// 96 dpi): an element drawn alone keeps the place it has in the whole document.
class SvgDocument {
 public:
  // When the document is bounded and read by librsvg: at once, or when it is first asked about
  // (a package's art that the run never shows then costs only reading its XML for the ids).
  enum class Parsing { NOW, WHEN_FIRST_USED };

  // Throws ImageError for bytes that are not XML; for bytes that ask more work than
  // SvgSanitizer allows and for what librsvg refuses, at once or on first use when deferred.
  // References to other files are not followed.
  explicit SvgDocument(std::span<const std::uint8_t> bytes, Parsing parsing = Parsing::NOW);
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;
  ~SvgDocument();

  // Has librsvg read the document, if it has not yet; throws ImageError as it would at once.
  void parse() const;

  double width() const;
  double height() const;

  // An element is named by its id, with or without a leading '#'; an empty id is the document.
  bool hasElement(const std::string& id) const;
  // Whether an element of the document's XML carries the id, known without parsing.
  bool declaresElement(const std::string& id) const;
  // Painted extents (strokes included); nothing for an unknown or empty element.
  std::optional<geom::Rectangle> bounds(const std::string& id = "") const;
  // Draws under the current transform of `cr`; false when the element is unknown. Under a
  // transform whose offset is whole device pixels and that was used before, the element is
  // drawn from a picture kept for its scale and rotation, so instances of one piece of art
  // are rasterised once. A large document of which the clip shows a small part (or any
  // document enlarged past the bound of librsvg's offscreen groups) is drawn through a copy cut
  // to that part, so those groups cover only it.
  bool render(cairo_t* cr, const std::string& id = "") const;
  // What shows the document holds it while it may be drawn. A document no longer held lets go
  // of librsvg's reading of it and of the pictures and windows drawn from that once it has
  // stayed so through IDLE_FRAMES calls of unloadIdle (the frame loop calls it every frame),
  // to make them again if it is shown again: a screen that was left gives back the memory of
  // its art, while art that the next screen shows again, or that a clip shows every few frames,
  // stays read. Measured bounds are kept.
  void hold() const;
  void release() const;
  static void unloadIdle();
  static constexpr int IDLE_FRAMES = 30;
  // Marks a context whose drawing is not repeated (a hit mask's): art drawn into it keeps no
  // picture and no window for later draws.
  static void markDrawnOnce(cairo_t* cr);

 private:
  // An element rasterised under one linear transform; `area` is relative to the translation.
  struct Picture {
    std::string id;
    double a, b, c, d;
    Image image;
    PixelRect area;
    std::uint64_t used = 0;
  };

  // The document cut to `area` of its viewport, drawn where that part of the whole lies.
  struct Window {
    cairo_rectangle_t area;
    std::unique_ptr<RsvgHandle, void (*)(void*)> handle;
    std::uint64_t used = 0;
  };

  bool renderDirect(cairo_t* cr, const std::string& reference) const;
  bool renderLayer(cairo_t* cr, const std::string& reference) const;
  static bool renderLayer(RsvgHandle* handle, const cairo_rectangle_t& viewport, cairo_t* cr,
                          const std::string& reference);
  // The window for what the clip of `cr` shows of the document under the upright `m`, when it
  // is a small part of the document; nothing otherwise.
  const Window* window(cairo_t* cr, const cairo_matrix_t& m) const;
  // The source as librsvg is given it: bounded by SvgSanitizer (nothing when it is unchanged).
  std::optional<std::string> boundedText() const;
  // Keeps the document's text with its root's size and viewBox taken out, when its art can be
  // cut into windows without changing a pixel.
  void keepWindowText(std::string_view text) const;
  bool renderThroughPicture(cairo_t* cr, const std::string& reference,
                            const cairo_matrix_t& m) const;
  // The pixels of librsvg's offscreen groups for the document under this scale.
  double offscreenPixels(double scaleX, double scaleY) const;
  const Picture* picture(const std::string& reference, const cairo_matrix_t& linear,
                         bool eager = false) const;
  // Paints `picture`, covering `area` of its own space, through the device-to-space transform.
  static void paintThrough(cairo_t* cr, const Image& picture, const PixelRect& area,
                           cairo_matrix_t toPicture);
  void evict(std::size_t incoming) const;
  void unload() const;
  const std::optional<geom::Rectangle>& cachedBounds(const std::string& reference) const;
  std::optional<geom::Rectangle> measuredBounds(const std::string& reference,
                                                const geom::Rectangle& ink) const;

  std::string source_;
  std::set<std::string> ids_;
  mutable RsvgHandle* handle_ = nullptr;
  mutable cairo_rectangle_t viewport_{0, 0, 0, 0};
  mutable bool hasFilters_ = false;
  // Whether its art can be cut into windows without changing a pixel.
  mutable bool windowable_ = false;
  mutable std::map<std::string, std::optional<geom::Rectangle>> bounds_;
  mutable std::list<Picture> pictures_;
  // The text up to the root's name and the rest, where a window's size and viewBox go between.
  mutable std::string rootHead_, rootTail_;
  // The viewBox's corner; documents cut into windows map it 1:1 to the viewport.
  mutable geom::Point viewBoxCorner_;
  mutable std::list<Window> windows_;
  mutable std::uint64_t uses_ = 0;
  mutable int holds_ = 0;
  mutable int idleFrames_ = 0;
  mutable std::size_t bytes_ = 0;
};

}  // namespace runtime::render
