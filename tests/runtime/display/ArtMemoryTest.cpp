#include <cairo.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <string>

#include "DisplayFixtures.h"
#include "runtime/display/Renderer.h"
#include "runtime/display/Stage.h"
#include "runtime/display/SvgArt.h"

namespace {

// The most pixels of one surface made like another (librsvg's offscreen groups) so far.
long largestSimilarSurface = 0;
// How many times librsvg has read a document.
int documentsRead = 0;

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// This program's own definitions come before the libraries' for every library: each notes what
// it was asked, then has the library do it.
extern "C" cairo_surface_t* cairo_surface_create_similar(cairo_surface_t* other,
                                                         cairo_content_t content, int width,
                                                         int height) {
  using Create = cairo_surface_t* (*)(cairo_surface_t*, cairo_content_t, int, int);
  static const auto create = next<Create>("cairo_surface_create_similar");
  largestSimilarSurface = std::max(largestSimilarSurface, static_cast<long>(width) * height);
  return create(other, content, width, height);
}

extern "C" RsvgHandle* rsvg_handle_new_from_stream_sync(GInputStream* input, GFile* base,
                                                        RsvgHandleFlags flags,
                                                        GCancellable* cancellable, GError** error) {
  using Read = RsvgHandle* (*)(GInputStream*, GFile*, RsvgHandleFlags, GCancellable*, GError**);
  static const auto read = next<Read>("rsvg_handle_new_from_stream_sync");
  ++documentsRead;
  return read(input, base, flags, cancellable, error);
}

namespace runtime::display {
namespace {

// A tiny translucent dot of a large document: its mask is drawn 64 times enlarged, where the
// whole document would be 51200 x 38400 pixels, and librsvg sizes the dot's offscreen group by
// the document.
TEST(ArtMemoryTest, MaskOfASmallTranslucentElementCostsAboutTheMaskItself) {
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

// A document whose art is gone lets go of librsvg's reading of it only once it has stayed so
// for a number of frames: a screen left for good gives its memory back, art shown again soon
// after (by the next screen, or by a clip every few frames) is not read again.
TEST(ArtMemoryTest, ADocumentNoLongerShownIsLetGoAfterFramesAndReadAgainWhenShown) {
  auto document = testing::svg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100"
      height="100"><circle id="dot" cx="30" cy="30" r="10" fill="#ff0000"/></svg>)svg");
  Stage stage(100, 100);
  Renderer renderer;
  render::Image frame(100, 100);
  const auto show = [&] {
    auto dot = std::make_shared<SvgArt>(document, "dot");
    stage.addChild(dot);
    renderer.render(stage, frame);
    stage.removeChild(dot.get());
    return frame.pixel32(30, 30);
  };
  const auto frames = [](int count) {
    for (int i = 0; i < count; ++i) render::SvgDocument::unloadIdle();
  };
  const int read = documentsRead;
  EXPECT_EQ(show(), 0xFFFF0000u);
  frames(render::SvgDocument::IDLE_FRAMES);
  EXPECT_EQ(show(), 0xFFFF0000u);
  EXPECT_EQ(documentsRead, read) << "shown again in time: still read";
  frames(render::SvgDocument::IDLE_FRAMES + 1);
  EXPECT_EQ(documentsRead, read) << "read only when drawn again";
  EXPECT_EQ(show(), 0xFFFF0000u);
  EXPECT_EQ(documentsRead, read + 1);
  EXPECT_EQ(document->bounds("dot")->width, 20) << "bounds are kept";
}

}  // namespace
}  // namespace runtime::display
