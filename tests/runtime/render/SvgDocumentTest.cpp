#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "runtime/render/Image.h"
#include "runtime/render/ImageError.h"
#include "runtime/render/PngEncoder.h"
#include "runtime/render/SvgDocument.h"

namespace runtime::render {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

const std::string ART = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">
  <rect id="box" x="10" y="20" width="30" height="10" fill="#ff0000"/>
  <g id="moved" transform="translate(50 0)"><circle id="dot" cx="20" cy="10" r="5" fill="#0000ff"/></g>
  <g id="empty"/>
</svg>)svg";

TEST(SvgDocumentTest, ElementsHaveTheirDocumentBounds) {
  const SvgDocument document(bytes(ART));
  EXPECT_DOUBLE_EQ(document.width(), 100);
  EXPECT_DOUBLE_EQ(document.height(), 50);
  for (const std::string id : {"box", "#box"}) {
    const auto box = document.bounds(id);
    ASSERT_TRUE(box.has_value()) << id;
    EXPECT_DOUBLE_EQ(box->x, 10);
    EXPECT_DOUBLE_EQ(box->y, 20);
    EXPECT_DOUBLE_EQ(box->width, 30);
    EXPECT_DOUBLE_EQ(box->height, 10);
  }
  const auto dot = document.bounds("dot");
  ASSERT_TRUE(dot.has_value());
  EXPECT_DOUBLE_EQ(dot->x, 65);  // the ancestor's transform applies
  const auto whole = document.bounds();
  ASSERT_TRUE(whole.has_value());
  EXPECT_DOUBLE_EQ(whole->width, 65);
  EXPECT_FALSE(document.bounds("missing").has_value());
  EXPECT_FALSE(document.bounds("empty").has_value());
  EXPECT_TRUE(document.hasElement("dot"));
  EXPECT_FALSE(document.hasElement("missing"));
}

TEST(SvgDocumentTest, RendersOneElementUnderTheContextTransform) {
  const SvgDocument document(bytes(ART));
  Image image(200, 100);
  cairo_t* cr = cairo_create(image.surface());
  cairo_scale(cr, 2, 2);
  EXPECT_TRUE(document.render(cr, "#box"));
  EXPECT_FALSE(document.render(cr, "missing"));
  cairo_destroy(cr);
  EXPECT_EQ(image.pixel32(50, 50), 0xFFFF0000u);  // (25, 25) in the document
  EXPECT_EQ(image.pixel32(130, 20), 0u) << "the dot is another element";
  EXPECT_EQ(image.pixel32(10, 10), 0u);
}

// Translucent art takes librsvg through an offscreen group, which it refuses to make under a
// mirroring transform.
const std::string TRANSLUCENT_ART =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">
  <rect id="box" x="10" y="20" width="30" height="10" fill="#ff0000" opacity="0.7"/>
</svg>)svg";

TEST(SvgDocumentTest, MirroredTransformsDrawMirroredAndKeepTheContextState) {
  const SvgDocument document(bytes(TRANSLUCENT_ART));
  Image image(200, 100);
  cairo_t* cr = cairo_create(image.surface());
  // Mirrored about x = 100: the box (10..40, 20..30) lands on 60..90; drawn twice, once directly
  // and once from a kept picture, with the context's transform unchanged afterwards.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_save(cr);
    cairo_translate(cr, 100, 0);
    cairo_scale(cr, -1, 1);
    EXPECT_TRUE(document.render(cr, "box")) << pass;
    cairo_matrix_t after;
    cairo_get_matrix(cr, &after);
    EXPECT_DOUBLE_EQ(after.xx, -1) << pass;
    EXPECT_DOUBLE_EQ(after.x0, 100) << pass;
    cairo_restore(cr);
  }
  cairo_matrix_t restored;
  cairo_get_matrix(cr, &restored);
  EXPECT_DOUBLE_EQ(restored.xx, 1);
  EXPECT_DOUBLE_EQ(restored.x0, 0);
  cairo_destroy(cr);
  EXPECT_GT(image.pixel32(75, 25) >> 24, 0xB0u) << "drawn twice at 0.7";
  EXPECT_EQ(image.pixel32(25, 25), 0u) << "the unmirrored place stays empty";
  EXPECT_EQ(image.pixel32(95, 25), 0u);
}

// librsvg sizes that offscreen group by the document's viewport under the transform, which a
// turn narrows to nothing or below zero: turned art must still draw, where it belongs, and
// leave the context as it found it for what is drawn next.
TEST(SvgDocumentTest, TurnedTranslucentArtDrawsTurnedAndKeepsTheContextState) {
  const SvgDocument document(bytes(TRANSLUCENT_ART));
  struct Case {
    double degrees, scaleX, scaleY;
  };
  for (const Case& turn :
       {Case{0, 1, 1}, Case{45, 1, 1}, Case{60, 1, 1}, Case{90, 1, 1}, Case{180, 1, 1},
        Case{225, 1, 1}, Case{108, 0.6, 1.5}, Case{120, -1, 1}}) {
    SCOPED_TRACE(turn.degrees);
    Image image(200, 200);
    cairo_t* cr = cairo_create(image.surface());
    // The box's centre (25, 25) on (100, 100), turned and scaled about it; drawn twice, once
    // directly and once from a kept picture, each time inside a save and restore.
    cairo_matrix_t turned;
    for (int pass = 0; pass < 2; ++pass) {
      cairo_save(cr);
      cairo_translate(cr, 100, 100);
      cairo_rotate(cr, turn.degrees * std::numbers::pi / 180);
      cairo_scale(cr, turn.scaleX, turn.scaleY);
      cairo_translate(cr, -25, -25);
      cairo_get_matrix(cr, &turned);
      EXPECT_TRUE(document.render(cr, "box")) << pass;
      cairo_restore(cr);
      cairo_matrix_t after;
      cairo_get_matrix(cr, &after);
      EXPECT_DOUBLE_EQ(after.xx, 1) << "the restore undid the turn, " << pass;
      EXPECT_DOUBLE_EQ(after.x0, 0) << pass;
    }
    auto at = [&](double x, double y) {
      cairo_matrix_transform_point(&turned, &x, &y);
      return image.pixel32(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    };
    cairo_surface_flush(image.surface());
    EXPECT_GT(at(25, 25) >> 24, 0xB0u) << "drawn twice at 0.7";
    EXPECT_GT(at(37, 25) >> 24, 0xB0u) << "along the box";
    EXPECT_EQ(at(25, 33), 0u) << "beside the box";
    cairo_destroy(cr);
  }
}

// A small translucent element seen at a large scale: librsvg would size its offscreen group by
// the whole document under that scale, here past what cairo can allocate at all.
TEST(SvgDocumentTest, TranslucentArtUnderALargeScaleDrawsWithABoundedOffscreen) {
  const SvgDocument document(bytes(R"svg(<svg xmlns="http://www.w3.org/2000/svg"
      width="200" height="200" viewBox="0 0 200 200">
    <rect id="box" x="150" y="150" width="10" height="10" fill="#ff0000" opacity="0.7"/>
  </svg>)svg"));
  for (const double scale : {200.0, 400.0}) {
    SCOPED_TRACE(scale);
    Image image(100, 100);
    cairo_t* cr = cairo_create(image.surface());
    // The box's right edge (x 160) on device x 50, its middle (y 155) on device y 0.
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(160 - 50 / scale), -155);
    EXPECT_TRUE(document.render(cr, "box"));
    cairo_matrix_t after;
    cairo_get_matrix(cr, &after);
    EXPECT_DOUBLE_EQ(after.xx, scale) << "the context keeps its transform";
    cairo_destroy(cr);
    cairo_surface_flush(image.surface());
    for (const int y : {10, 50, 90}) {
      EXPECT_NEAR(static_cast<int>(image.pixel32(10, y) >> 24), 0xB3, 2) << "inside, " << y;
      EXPECT_EQ(image.pixel32(95, y), 0u) << "beside the box, " << y;
    }
  }
}

// Scenery much larger than the picture it is drawn into, with translucent and masked parts
// (which librsvg draws through offscreen groups) across the part that shows.
std::string scenery(const std::string& root) {
  return root + R"svg(
  <defs><mask id="hole"><rect x="-100" y="-50" width="1300" height="1100" fill="#fff"/>
    <circle cx="600" cy="500" r="90" fill="#000"/></mask></defs>
  <rect x="-100" y="-50" width="1300" height="1100" fill="#3a2a6e"/>
  <g opacity="0.5" fill="#fff6c8"><circle cx="40" cy="30" r="60"/><circle cx="640" cy="460" r="120"/>
    <circle cx="1150" cy="1000" r="80"/></g>
  <path d="M200,0 L900,0 L1100,900 L100,900 Z" fill="#ffc0cb" opacity="0.35"/>
  <rect x="300" y="300" width="700" height="500" fill="#2e8b57" mask="url(#hole)" opacity="0.8"/>
  <path d="M-100,800 L1200,820" stroke="#9a5632" stroke-width="3.5" opacity="0.4"/>
</svg>)svg";
}

TEST(SvgDocumentTest, PartsOfLargeArtMatchTheWholeDrawing) {
  struct Root {
    std::string text;
    double scale;  // of the viewBox into the document's size
  };
  const std::vector<Root> roots = {
      {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1300" height="1100" viewBox="-100 -50 1300 1100">)svg",
       1},
      {R"svg(<svg viewBox='-100 -50 1300 1100' id='root'
        xmlns='http://www.w3.org/2000/svg' height='1650' width = '1950'>)svg",
       1.5},
      {R"svg(<!-- <svg width="5"> --><svg xmlns="http://www.w3.org/2000/svg" width="1300" height="1100" viewBox="-100 -50 1300 1100">)svg",
       1},
  };
  struct Part {
    double x, y, scale;
  };
  for (const Root& root : roots) {
    const SvgDocument document(bytes(scenery(root.text)));
    for (const Part part : {Part{0, 0, 1}, Part{537, 411, 1}, Part{1150, 1000, 1},
                            Part{-60, 700, 1}, Part{301, 222, 0.75}, Part{80, 40, 0.5}}) {
      SCOPED_TRACE(root.text.substr(0, 20) + " " + std::to_string(part.x) + "," +
                   std::to_string(part.y) + " x" + std::to_string(part.scale));
      // A picture of `width` x `height` whose corner is (x, y) of the drawing, cut to `clip`.
      auto draw = [&](int width, int height, double x, double y,
                      std::optional<cairo_rectangle_t> clip = std::nullopt) {
        Image image(width, height);
        cairo_t* cr = cairo_create(image.surface());
        if (clip) {
          cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
          cairo_clip(cr);
        }
        cairo_translate(cr, -x, -y);
        cairo_scale(cr, part.scale, part.scale);
        EXPECT_TRUE(document.render(cr));
        cairo_destroy(cr);
        cairo_surface_flush(image.surface());
        return image;
      };
      const double side = part.scale * root.scale;
      const int width = static_cast<int>(1300 * side) + 200;
      const int height = static_cast<int>(1100 * side) + 200;
      const Image whole = draw(width, height, -100, -100);
      const int left = static_cast<int>(part.x) + 100, top = static_cast<int>(part.y) + 100;
      // Drawn into a picture of just that part, and cut from a large picture by a clip.
      const Image alone = draw(240, 180, part.x, part.y);
      const Image clipped =
          draw(width, height, -100, -100, cairo_rectangle_t{double(left), double(top), 240, 180});
      int worst = 0, differing = 0, inked = 0;
      for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 240; ++x) {
          const bool inside = left + x >= 0 && left + x < width && top + y >= 0 && top + y < height;
          const std::uint32_t expected = inside ? whole.row(top + y)[left + x] : 0;
          const std::uint32_t cut = inside ? clipped.row(top + y)[left + x] : 0;
          for (const std::uint32_t got : {alone.row(y)[x], cut}) {
            differing += got != expected;
            for (int shift = 0; shift < 32; shift += 8) {
              const int a = (got >> shift) & 0xFF, b = (expected >> shift) & 0xFF;
              worst = std::max(worst, std::abs(a - b));
            }
          }
          inked += expected != 0;
        }
      }
      // The same pixels, up to the smoothing of a long slanted edge, which cairo cuts to the
      // surface it draws into.
      EXPECT_LE(worst, 4);
      EXPECT_LT(differing, 240 * 180 * 2 / 100);
      EXPECT_GT(inked, 0);
    }
  }
}

TEST(SvgDocumentTest, RendersTheWholeDocument) {
  const SvgDocument document(bytes(ART));
  Image image(100, 50);
  cairo_t* cr = cairo_create(image.surface());
  EXPECT_TRUE(document.render(cr));
  cairo_destroy(cr);
  EXPECT_EQ(image.pixel32(25, 25), 0xFFFF0000u);
  EXPECT_EQ(image.pixel32(70, 10), 0xFF0000FFu);
}

TEST(SvgDocumentTest, UnsizedDocumentsDrawInUserUnits) {
  const SvgDocument document(bytes(
      R"svg(<svg xmlns="http://www.w3.org/2000/svg"><rect id="r" x="5" y="5" width="4" height="4"/></svg>)svg"));
  const auto box = document.bounds("r");
  ASSERT_TRUE(box.has_value());
  EXPECT_DOUBLE_EQ(box->x, 5);
  EXPECT_DOUBLE_EQ(box->width, 4);
}

TEST(SvgDocumentTest, FilteredArtReportsTheExtentOfItsEffect) {
  struct Case {
    const char* how;
    std::string defs;  // before the rect
    std::string set;   // on the rect
  };
  const std::string blurFilter = R"svg(<defs><filter id="f" x="-50%" y="-50%" width="200%"
      height="200%"><feGaussianBlur stdDeviation="4"/></filter></defs>)svg";
  const std::vector<Case> cases = {
      {"a filter element", blurFilter, R"svg(filter="url(#f)")svg"},
      {"a filter function", "", R"svg(filter="blur(4px)")svg"},
      {"a style attribute", "", R"svg(style="fill: #ff0000; FILTER : blur(4px)")svg"},
      {"a style sheet", "<style>#soft { filter: blur(4px) }</style>", ""},
  };
  // A small document, and one too large to draw through librsvg's offscreen at its full size.
  for (const Case& c : cases) {
    for (const std::string side : {"100", "3000"}) {
      SCOPED_TRACE(std::string(c.how) + " in a document of " + side);
      const SvgDocument document(bytes(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width=")svg" +
                                       side + R"svg(" height=")svg" + side + R"svg(">)svg" +
                                       c.defs +
                                       R"svg(<rect id="soft" x="40" y="40" width="20" height="20"
          fill="#ff0000" )svg" + c.set +
                                       "/></svg>"));
      const auto box = document.bounds("soft");
      ASSERT_TRUE(box.has_value());
      // librsvg's own extents stop at the rect's edges, 40 and 60.
      EXPECT_LT(box->x, 40);
      EXPECT_GT(box->right(), 60);
      EXPECT_GT(box->x, 25) << "no wider than the filter region";
    }
  }
}

TEST(SvgDocumentTest, StraightStrokesAreMeasuredWhereTheyLie) {
  // librsvg reports the ink of a lone straight stroke from the document's corner.
  const SvgDocument document(
      bytes(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">
    <g id="slash"><path d="M120,80 L160,120" stroke="#ff0000" stroke-width="8"/></g>
    <g id="legs" fill="none" stroke="#00ff00" stroke-width="10">
      <path d="M50,100 L46,180 M90,100 L94,180"/></g>
  </svg>)svg"));
  struct Case {
    const char* id;
    double left, top, right, bottom;
  };
  for (const Case c : {Case{"slash", 117, 77, 163, 123}, Case{"legs", 41, 99, 99, 181}}) {
    const auto box = document.bounds(c.id);
    ASSERT_TRUE(box.has_value()) << c.id;
    EXPECT_NEAR(box->x, c.left, 2) << c.id;
    EXPECT_NEAR(box->y, c.top, 2) << c.id;
    EXPECT_NEAR(box->right(), c.right, 2) << c.id;
    EXPECT_NEAR(box->bottom(), c.bottom, 2) << c.id;
  }
}

TEST(SvgDocumentTest, KeptPicturesMatchDirectDrawing) {
  const SvgDocument document(bytes(ART));
  auto draw = [&](double dx, double scale, double angle) {
    Image image(120, 80);
    cairo_t* cr = cairo_create(image.surface());
    cairo_translate(cr, 30 + dx, 10);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale, scale);
    document.render(cr, "box");
    document.render(cr, "dot");
    cairo_destroy(cr);
    return image;
  };
  for (auto [scale, angle] : {std::pair{1.0, 0.0}, {1.7, 0.4}, {0.5, -1.0}}) {
    draw(0, scale, angle);  // the first use of a transform only notes it
    const Image kept = draw(0, scale, angle);
    const Image direct = draw(1e-4, scale, angle);  // not a whole-pixel offset: drawn directly
    int worst = 0, inked = 0;
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 120; ++x) {
        for (int shift = 0; shift < 32; shift += 8) {
          const int a = (kept.row(y)[x] >> shift) & 0xFF, b = (direct.row(y)[x] >> shift) & 0xFF;
          worst = std::max(worst, a > b ? a - b : b - a);
        }
        inked += (kept.row(y)[x] >> 24) > 0;
      }
    }
    EXPECT_LE(worst, 3) << scale << " " << angle;
    EXPECT_GT(inked, 50);
  }
}

std::string base64(const std::vector<std::uint8_t>& data) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::uint32_t n = data[i] << 16 | (i + 1 < data.size() ? data[i + 1] << 8 : 0) |
                            (i + 2 < data.size() ? data[i + 2] : 0);
    out += digits[n >> 18];
    out += digits[(n >> 12) & 63];
    out += i + 1 < data.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < data.size() ? digits[n & 63] : '=';
  }
  return out;
}

int inked(const SvgDocument& document) {
  Image image(20, 20);
  cairo_t* cr = cairo_create(image.surface());
  document.render(cr);
  cairo_destroy(cr);
  int count = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) count += image.pixel32(x, y) != 0;
  }
  return count;
}

TEST(SvgDocumentTest, EmbeddedPicturesDrawButFilesAreNeverRead) {
  Image red(4, 4);
  red.fill(0xFFFF0000);
  const std::vector<std::uint8_t> png = PngEncoder::encode(red);
  const std::string path = ::testing::TempDir() + "svg_outside.png";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  auto withImage = [](const std::string& href) {
    return SvgDocument(bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                             R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="20" height="20">)"
                             R"(<image width="20" height="20" xlink:href=")" +
                             href + R"("/></svg>)"));
  };
  EXPECT_GT(inked(withImage("data:image/png;base64," + base64(png))), 300);
  EXPECT_EQ(inked(withImage("file://" + path)), 0);
  EXPECT_EQ(inked(withImage(path)), 0);
}

TEST(SvgDocumentTest, BrokenDocumentsFail) {
  for (const std::string text :
       {"", "not svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"}) {
    EXPECT_THROW(SvgDocument{bytes(text)}, ImageError) << text;
    EXPECT_THROW((SvgDocument{bytes(text), SvgDocument::Parsing::WHEN_FIRST_USED}), ImageError)
        << text;
  }
}

// A deferred document knows its ids from the XML; what librsvg refuses fails on first use, every
// time, and what it reads draws as a document read at once.
TEST(SvgDocumentTest, DeferredDocumentsAreReadWhenFirstUsed) {
  const std::string rect = R"(<rect id="r" width="5" height="5"/></svg>)";
  for (const std::string& text :
       {R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="10">)" + rect,
        R"(<!DOCTYPE svg [<!ENTITY e "x">]><svg xmlns="http://www.w3.org/2000/svg">)" + rect}) {
    const SvgDocument refused(bytes(text), SvgDocument::Parsing::WHEN_FIRST_USED);
    EXPECT_TRUE(refused.declaresElement("r")) << text;
    EXPECT_TRUE(refused.declaresElement("#r"));
    EXPECT_TRUE(refused.declaresElement(""));
    EXPECT_FALSE(refused.declaresElement("s"));
    EXPECT_THROW(refused.hasElement("r"), ImageError) << text;
    EXPECT_THROW(refused.width(), ImageError) << text;
  }

  const SvgDocument deferred(bytes(ART), SvgDocument::Parsing::WHEN_FIRST_USED);
  const SvgDocument now(bytes(ART));
  EXPECT_TRUE(deferred.declaresElement("dot"));
  EXPECT_FALSE(deferred.declaresElement("none"));
  ASSERT_TRUE(deferred.bounds("box"));
  EXPECT_EQ(deferred.bounds("box")->x, now.bounds("box")->x);
  EXPECT_EQ(deferred.width(), 100);
  Image drawn(100, 50);
  cairo_t* cr = cairo_create(drawn.surface());
  EXPECT_TRUE(deferred.render(cr, "moved"));
  cairo_destroy(cr);
  cairo_surface_flush(drawn.surface());
  EXPECT_EQ(drawn.pixel32(70, 10), 0xff0000ffu);
  EXPECT_EQ(drawn.pixel32(20, 25), 0u);
}

// librsvg aborts the process on a filter in an empty viewport; such sizes never reach it.
TEST(SvgDocumentTest, EmptyNegativeAndHugeSizesAreRefused) {
  const std::string filtered =
      R"svg(<defs><filter id="f"><feGaussianBlur stdDeviation="2"/></filter></defs>)svg"
      R"svg(<rect width="10" height="10" filter="url(#f)"/></svg>)svg";
  for (const std::string size : {R"(width="0" height="10")", R"(width="10" height="0")",
                                 R"(viewBox="0 0 0 10")", R"(width="100000" height="10")"}) {
    EXPECT_THROW(
        SvgDocument{bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" )" + size + ">" + filtered)},
        ImageError)
        << size;
  }
  // librsvg drops a negative size as invalid: the document is then unsized, and drawable.
  const SvgDocument negative(
      bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="-5" height="10">)" + filtered));
  EXPECT_GT(negative.width(), 0);
}

// cairo refuses a zero scale and marks the context failed; librsvg is not asked to draw there.
TEST(SvgDocumentTest, AFailedContextDrawsNothing) {
  const SvgDocument document(bytes(ART));
  for (const auto& [scaleX, scaleY] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}}) {
    Image image(100, 50);
    cairo_t* cr = cairo_create(image.surface());
    cairo_scale(cr, scaleX, scaleY);
    EXPECT_FALSE(document.render(cr, "box"));
    cairo_destroy(cr);
    cairo_surface_flush(image.surface());
    EXPECT_EQ(image.pixel32(20, 25), 0u);
  }
}

}  // namespace
}  // namespace runtime::render
