#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace runtime::render {

// Bounds the work an outside SVG document may ask of librsvg, before librsvg sees it: a
// turbulence's octaves beyond what 8-bit colour can show are dropped, a filter region measured
// in its element's box is kept within a box's width of it, and a document whose references
// (<use>, feImage, url(#...)) expand to too many elements, or whose elements would run too many
// filter passes or filter too many pixels, is refused. Filters and references count wherever they
// are set (attributes, style attributes, style sheets), filter functions as passes, and a marker
// once for every vertex of the shapes it marks. Entity declarations, SVG pictures inside the
// document and linked or imported style sheets are refused, as they would hide such work from
// the count.
class SvgSanitizer {
 public:
  // Turbulence octaves beyond this add less than one step of 8-bit colour.
  static constexpr int MAX_OCTAVES = 10;
  // Elements drawn once every reference is expanded.
  static constexpr std::uint64_t MAX_EXPANDED_ELEMENTS = 100000;
  // Filter primitives run, summed over every filtered element drawn, however small the
  // document.
  static constexpr std::uint64_t MAX_FILTER_PASSES = 64;
  // Style rules looked at and markers placed while counting: the count's own work.
  static constexpr std::uint64_t MAX_STYLE_WORK = 1000000;
  // How far a filter region in box units may reach beyond its element's box, in boxes.
  static constexpr double MAX_REGION_MARGIN = 1;
  // The pixels one filter pass is counted for: the document's, at most these (the renderer
  // draws larger art through a smaller picture), and these for a document without a size.
  static constexpr double MAX_PASS_PIXELS = 2048.0 * 2048.0;
  // Pixels that filter passes may cover, summed (a turbulence's octave is a pass): about half a
  // second of filtering.
  static constexpr double MAX_FILTER_PIXELS = 4 * MAX_PASS_PIXELS;

  SvgSanitizer() = delete;

  // The document to hand to librsvg in place of these bytes, when something had to be bounded;
  // nothing when the bytes can be used as they are. Throws ImageError for a document refused.
  static std::optional<std::string> sanitize(std::span<const std::uint8_t> bytes);
};

}  // namespace runtime::render
