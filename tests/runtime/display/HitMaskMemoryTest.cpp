#include <cairo.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DisplayFixtures.h"
#include "runtime/display/Stage.h"
#include "runtime/display/SvgArt.h"

namespace {

// The most pixels of one surface made like another (librsvg's offscreen groups) so far.
long largestSimilarSurface = 0;

}  // namespace

// This program's own definition comes before cairo's for every library: it notes the size of
// each such surface, then has cairo make it.
extern "C" cairo_surface_t* cairo_surface_create_similar(cairo_surface_t* other,
                                                         cairo_content_t content, int width,
                                                         int height) {
  using Create = cairo_surface_t* (*)(cairo_surface_t*, cairo_content_t, int, int);
  static const auto create =
      reinterpret_cast<Create>(dlsym(RTLD_NEXT, "cairo_surface_create_similar"));
  largestSimilarSurface = std::max(largestSimilarSurface, static_cast<long>(width) * height);
  return create(other, content, width, height);
}

namespace runtime::display {
namespace {

// A tiny translucent dot of a large document: its mask is drawn 64 times enlarged, where the
// whole document would be 51200 x 38400 pixels, and librsvg sizes the dot's offscreen group by
// the document.
TEST(HitMaskMemoryTest, MaskOfASmallTranslucentElementCostsAboutTheMaskItself) {
  struct Case {
    const char* root;
    double x, y;  // the dot's centre on the stage
  };
  const Case cases[] = {
      {R"(width="800" height="600")", 60, 60},
      {R"(width="800" height="600" viewBox="50 40 800 600")", 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    auto document =
        testing::svg(std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.root + R"(>
      <rect width="900" height="700" fill="#00ff00"/>
      <g id="dot" opacity="0.5"><circle cx="60" cy="60" r="2" fill="#ff0000"/></g>
    </svg>)");
    auto stage = std::make_shared<Stage>(100, 100);
    auto dot = std::make_shared<SvgArt>(document, "dot");
    stage->addChild(dot);
    ASSERT_TRUE(dot->contentBounds());  // measured by librsvg at the document's own size
    largestSimilarSurface = 0;
    EXPECT_TRUE(dot->hitTestPoint(c.x, c.y, true));
    EXPECT_GT(largestSimilarSurface, 0) << "the group was drawn offscreen";
    EXPECT_LE(largestSimilarSurface, 512 * 512) << "the mask is 256 x 256";
    EXPECT_TRUE(dot->hitTestPoint(c.x + 1.5, c.y, true)) << "inside the circle";
    EXPECT_FALSE(dot->hitTestPoint(c.x - 1.9, c.y - 1.9, true)) << "outside the circle";
  }
}

}  // namespace
}  // namespace runtime::display
