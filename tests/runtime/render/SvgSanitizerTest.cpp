#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/render/Image.h"
#include "runtime/render/ImageError.h"
#include "runtime/render/SvgDocument.h"
#include "runtime/render/SvgSanitizer.h"

namespace runtime::render {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string svg(const std::string& body) {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )svg"
         R"svg(width="16" height="16">)svg" +
         body + "</svg>";
}

// Each group draws the one before twice: 2^levels rectangles from a few hundred bytes.
std::string doublingUses(int levels) {
  std::string body = R"svg(<defs><rect id="u0" width="1" height="1"/>)svg";
  for (int i = 1; i <= levels; ++i) {
    const std::string previous = "#u" + std::to_string(i - 1);
    body += "<g id=\"u" + std::to_string(i) + "\"><use xlink:href=\"" + previous +
            "\"/><use href=\"" + previous + "\"/></g>";
  }
  return svg(body + "</defs><use id=\"a\" href=\"#u" + std::to_string(levels) + "\"/>");
}

std::string filteredRects(int rects, int primitives) {
  std::string body = R"svg(<filter id="f">)svg";
  for (int i = 0; i < primitives; ++i) body += R"svg(<feOffset dx="1"/>)svg";
  body += "</filter>";
  for (int i = 0; i < rects; ++i)
    body += R"svg(<rect width="8" height="8" style="filter: url(#f)"/>)svg";
  return svg(body);
}

// A document of that side with a small rectangle under a filter of that many passes.
std::string largeFilteredRect(const std::string& side, int passes) {
  std::string filter = R"svg(<filter id="f">)svg";
  for (int i = 0; i < passes; ++i) filter += R"svg(<feGaussianBlur stdDeviation="2"/>)svg";
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width=")svg" + side + "\" height=\"" + side +
         "\">" + filter + R"svg(</filter><rect width="8" height="8" filter="url(#f)"/></svg>)svg";
}

// `count` copies of `text`.
std::string repeated(const std::string& text, int count) {
  std::string copies;
  for (int i = 0; i < count; ++i) copies += text;
  return copies;
}

// A one-pass filter "f", a style sheet and 65 rectangles: one pass too many when the sheet's
// filter reaches every rectangle.
std::string sheetFilteredRects(const std::string& sheet) {
  return svg(R"svg(<filter id="f"><feOffset dx="1"/></filter><style>)svg" + sheet +
             R"svg(</style><g class="box">)svg" +
             repeated(R"svg(<rect class="x y" width="8" height="8"/>)svg", 65) + "</g>");
}

// The points of a polyline of that many vertices.
std::string points(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += std::to_string(i % 16) + "," + std::to_string(i / 16) + " ";
  return text;
}

// A one-pass filter "f", a marker "m" of that content and the body.
std::string withMarker(const std::string& marker, const std::string& body) {
  return svg(R"svg(<filter id="f"><feOffset dx="1"/></filter><marker id="m">)svg" + marker +
             "</marker>" + body);
}

TEST(SvgSanitizerTest, DocumentsWithinTheBoundsPassAsTheyAre) {
  const std::string cases[] = {
      svg(R"svg(<rect id="a" width="8" height="8" fill="#f48fb9"/>)svg"),
      doublingUses(12),
      filteredRects(8, 8),
      largeFilteredRect("2048", 4),
      largeFilteredRect("512", 64),
      // A reference into its own expansion is a cycle librsvg does not draw; it costs nothing.
      svg(R"svg(<g id="loop"><use href="#loop"/><use href="#loop"/></g>)svg"),
      svg(R"svg(<filter id="f"><feTurbulence baseFrequency="0.1" numOctaves="4"/></filter>)svg"
          R"svg(<rect width="8" height="8" filter="url(#f)"/>)svg"),
      // Style rules that reach no element, or one, or set nothing that costs work.
      sheetFilteredRects(".z { filter: url(#f) }"),
      sheetFilteredRects("circle, #box { filter: url(#f) }"),
      sheetFilteredRects("g.box { filter: url(#f) blur(1px) }"),
      sheetFilteredRects("rect { fill: #f48fb9; stroke: none }"),
      // A small marker at each of a thousand vertices, a filtered one at a line's two ends.
      withMarker(R"svg(<circle r="1"/>)svg", R"svg(<polyline points=")svg" + points(1000) +
                                                 R"svg(" marker-mid="url(#m)"/>)svg"),
      withMarker(R"svg(<circle r="1" filter="url(#f)"/>)svg",
                 R"svg(<line x2="4" y2="4" marker-start="url(#m)" marker-end="url(#m)"/>)svg"),
      // Curves take six numbers a vertex: 62 vertices, not 362.
      withMarker(
          R"svg(<circle r="1" filter="url(#f)"/>)svg",
          R"svg(<path marker-mid="url(#m)" d="M0 0)svg" + repeated(" c1 1 2 2 3 3", 60) + "\"/>"),
      R"svg(<?xml version="1.0"?><!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" )svg"
      R"svg("http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">)svg" +
          svg(R"svg(<image width="4" height="4" href="data:image/png;base64,AAAA"/>)svg"),
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(SvgSanitizer::sanitize(bytes(text)).has_value()) << text.substr(0, 200);
  }
}

TEST(SvgSanitizerTest, WorkBeyondTheBoundsIsRefusedWithTheReason) {
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {doublingUses(29), "references expand to more than 100000 elements"},
      {filteredRects(1, 65), "more than 64 filter passes"},
      {filteredRects(65, 1), "more than 64 filter passes"},
      // A filter used through references runs once for every drawn copy.
      {svg(R"svg(<filter id="f"><feOffset/><feOffset/></filter><defs><g id="g">)svg"
           R"svg(<rect id="r" width="8" height="8" filter="url(#f)"/></g></defs>)svg" +
           [] {
             std::string uses;
             for (int i = 0; i < 40; ++i) uses += R"svg(<use href="#g"/>)svg";
             return uses;
           }()),
       "more than 64 filter passes"},
      {R"svg(<!DOCTYPE svg [<!ENTITY u "<use href='#a'/>">]>)svg" + svg("&u;"),
       "entity declarations are not supported"},
      {svg(R"svg(<image width="4" height="4" xlink:href=" DATA:image/svg+xml;base64,PHN2Zy8+"/>)svg"),
       "an SVG picture inside an SVG document"},
      {"<svg><rect", "broken SVG"},
      // Every pass is as large as the document: five over 2048 x 2048 pixels, or over a
      // document whose size is not known, which librsvg makes large.
      {largeFilteredRect("2048", 5), "filters would cover more than"},
      {largeFilteredRect("30in", 5), "filters would cover more than"},
      {largeFilteredRect("100%", 5), "filters would cover more than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      SvgSanitizer::sanitize(bytes(c.text));
      ADD_FAILURE() << "expected an ImageError";
    } catch (const ImageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

// A filter costs the same whichever way it is set, and a marker costs once for every vertex it
// marks: each way in, with one pass or element too many.
TEST(SvgSanitizerTest, FiltersAndMarkersCountWhereverTheyAreSet) {
  const std::string passes = "more than 64 filter passes";
  const std::string filteredMarker = R"svg(<circle r="1" filter="url(#f)"/>)svg";
  const struct {
    const char* way;
    std::string text;
    std::string reason;
  } cases[] = {
      {"sheet, class", sheetFilteredRects(".x { filter: url(#f) }"), passes},
      {"sheet, element name", sheetFilteredRects("rect { filter: url(#f) }"), passes},
      {"sheet, any element", sheetFilteredRects("* { filter: url(#f) }"), passes},
      {"sheet, combinators and pseudo-classes",
       sheetFilteredRects("svg > g.box rect.y:not(.z) { filter: url(#f) }"), passes},
      {"sheet, namespace and attribute", sheetFilteredRects("svg|rect[width] { filter: url(#f) }"),
       passes},
      {"sheet, under a media rule",
       sheetFilteredRects("@media screen { @media (min-width: 1px) { .y { filter: url(#f) } } }"),
       passes},
      {"sheet, comments, case and quotes",
       sheetFilteredRects("/* } */ .y { fill: red; FILTER : url( '#f' ) !important }"), passes},
      {"sheet, character data", sheetFilteredRects("<![CDATA[ .x { filter: url(#f) } ]]>"), passes},
      {"sheet, escaped id", sheetFilteredRects(R"css(.x { filter: url(#\66) })css"), passes},
      {"sheet, escaped property", sheetFilteredRects(R"css(.x { fil\74 er: url(#f) })css"), passes},
      {"style attribute, escaped property",
       svg(R"svg(<filter id="f"><feOffset/></filter>)svg" +
           repeated(R"svg(<rect width="8" height="8" style="fil\74 er: url(#f)"/>)svg", 65)),
       passes},
      {"attribute, function name in capitals and escaped",
       svg(R"svg(<filter id="f"><feOffset/></filter>)svg" +
           repeated(R"svg(<rect width="8" height="8" filter="URL(#f)"/>)svg", 33) +
           repeated(R"svg(<rect width="8" height="8" filter="u\72l(#f)"/>)svg", 32)),
       passes},
      {"attribute, percent-encoded id",
       svg(R"svg(<filter id="f"><feOffset/></filter>)svg" +
           repeated(R"svg(<rect width="8" height="8" filter="url(#%66)"/>)svg", 65)),
       passes},
      {"filter functions",
       svg(repeated(R"svg(<rect width="8" height="8" filter="blur(1px)"/>)svg", 65)), passes},
      {"shadow functions",
       svg(repeated(
           R"svg(<rect width="8" height="8" style="filter: drop-shadow(1px 1px 1px rgb(0, 0, 0))"/>)svg",
           33)),
       passes},
      {"filter inherited",
       svg(R"svg(<filter id="f"><feOffset/></filter><g filter="url(#f)">)svg" +
           repeated(R"svg(<rect width="8" height="8" style="filter: inherit"/>)svg", 64) + "</g>"),
       passes},
      {"filter named like a keyword",
       svg(R"svg(<filter id="inherit"><feOffset/></filter>)svg" +
           repeated(R"svg(<rect width="8" height="8" filter="url(#inherit)"/>)svg", 65)),
       passes},
      {"marker, many elements at every vertex",
       withMarker(
           repeated(R"svg(<circle r="1"/>)svg", 100),
           R"svg(<polyline points=")svg" + points(1000) + R"svg(" marker-mid="url(#m)"/>)svg"),
       "references expand to more than 100000 elements"},
      {"marker, style attribute on a path",
       withMarker(filteredMarker, R"svg(<path style="marker-mid: url(#m)" d="M0,0)svg" +
                                      repeated(" l1-1", 63) + "\"/>"),
       passes},
      {"marker, arcs with their flags written together",
       withMarker(filteredMarker, R"svg(<path marker-mid="url(#m)" d="M0 0)svg" +
                                      repeated(" a1 1 0 01.5.5", 64) + "\"/>"),
       passes},
      {"marker, sheet",
       withMarker(filteredMarker,
                  "<style>polyline { marker: url(#m) }</style>"
                  R"svg(<polyline points=")svg" +
                      points(64) + "\"/>"),
       passes},
      {"marker, inherited from a group",
       withMarker(filteredMarker,
                  R"svg(<g marker-mid="url(#m)"><polyline points=")svg" + points(64) + "\"/></g>"),
       passes},
      {"marker, passed on by a use",
       withMarker(filteredMarker,
                  R"svg(<defs><polygon id="shape" points=")svg" + points(64) +
                      R"svg("/></defs><use href="#shape" marker-mid="url(#m)"/>)svg"),
       passes},
      {"linked sheet",
       R"svg(<?xml-stylesheet type="text/css" href="data:text/css,rect%7Bfilter:url(%23f)%7D"?>)svg" +
           svg(R"svg(<rect width="8" height="8"/>)svg"),
       "style sheets linked into an SVG document are not read"},
      {"imported sheet", sheetFilteredRects("@import 'data:text/css,rect%7Bfilter:url(%23f)%7D';"),
       "style sheets linked into an SVG document are not read"},
      {"rules looked at",
       svg("<style>" +
           [] {
             std::string rules;
             for (int i = 0; i < 2000; ++i)
               rules += "*[a" + std::to_string(i) + "] { fill: url(#g) } ";
             return rules;
           }() +
           "</style>" + repeated(R"svg(<rect width="1" height="1"/>)svg", 600)),
       "steps to count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    try {
      SvgSanitizer::sanitize(bytes(c.text));
      ADD_FAILURE() << "expected an ImageError";
    } catch (const ImageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

// Octaves past what 8-bit colour shows are dropped before librsvg runs them: 100000 octaves
// took minutes to draw one symbol.
TEST(SvgSanitizerTest, TurbulenceOctavesAreLoweredToWhatColourCanShow) {
  const std::string text =
      R"svg(<?xml version="1.0" encoding="ISO-8859-1"?>)svg" +
      svg(R"svg(<filter id="f"><feTurbulence baseFrequency="0.2" numOctaves="100000"/></filter>)svg"
          "<text>\xE9</text>"
          R"svg(<rect id="a" width="16" height="16" filter="url(#f)"/>)svg");
  const auto bounded = SvgSanitizer::sanitize(bytes(text));
  ASSERT_TRUE(bounded.has_value());
  EXPECT_NE(bounded->find(R"svg(numOctaves="10")svg"), std::string::npos) << *bounded;
  EXPECT_EQ(bounded->find("ISO-8859-1"), std::string::npos) << *bounded;
  // The Latin-1 letter written as UTF-8, as the declaration no longer says otherwise.
  EXPECT_NE(bounded->find("<text>\u00e9</text>"), std::string::npos) << *bounded;

  const SvgDocument document(bytes(text));
  Image target(16, 16);
  cairo_t* cr = cairo_create(target.surface());
  EXPECT_TRUE(document.render(cr, "a"));
  cairo_destroy(cr);
  cairo_surface_flush(target.surface());
  int painted = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) painted += (target.row(y)[x] >> 24) != 0;
  }
  EXPECT_GT(painted, 0);
}

// A region in box units far beyond its small element made librsvg filter the whole document.
TEST(SvgSanitizerTest, FilterRegionsInBoxUnitsStayNearTheirElement) {
  const std::string text =
      svg(R"svg(<filter id="f" x="-1000" y="-50%" width="200100%" height="1.2">)svg"
          R"svg(<feGaussianBlur stdDeviation="1"/></filter>)svg"
          R"svg(<filter id="u" filterUnits="userSpaceOnUse" x="-1e9" width="2e9">)svg"
          R"svg(<feOffset/></filter><rect width="4" height="4" filter="url(#f)"/>)svg");
  const auto bounded = SvgSanitizer::sanitize(bytes(text));
  ASSERT_TRUE(bounded.has_value());
  for (const char* kept :
       {R"svg(x="-1" y="-50%" width="3" height="1.2")svg", R"svg(x="-1e9" width="2e9")svg"}) {
    EXPECT_NE(bounded->find(kept), std::string::npos) << kept << " in " << *bounded;
  }
}

// The document is bounded before librsvg parses it: 2^29 references cost seconds and
// hundreds of megabytes before.
TEST(SvgSanitizerTest, ADocumentRefusedIsNeverParsed) {
  EXPECT_THROW(SvgDocument(bytes(doublingUses(29))), ImageError);
}

}  // namespace
}  // namespace runtime::render
