#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/display/Stage.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/render/Image.h"
#include "tests/game/GameContent.h"
#include "tests/runtime/system/BinaryTree.h"

namespace tests::game {
namespace {

using runtime::render::Image;

// The largest difference of one colour channel between two pixels.
int channelStep(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    largest = std::max(largest, std::abs(d));
  }
  return largest;
}

// Where the 800 x 600 design ends on a screen, seen along one line of pixels across that edge:
// a seam is a step in colour right at the edge, larger than any the art makes on that line just
// beside it. Outlines, fringes and boards that cross the edge step for a few pixels of the
// edge's length; a seam steps all along it. Returns the longest run of pixels along the edge
// that step so.
int longestSeam(const Image& picture, bool vertical, int edge, int from, int to) {
  auto step = [&](int along, int across) {
    return vertical
               ? channelStep(picture.pixel32(across, along), picture.pixel32(across + 1, along))
               : channelStep(picture.pixel32(along, across), picture.pixel32(along, across + 1));
  };
  constexpr int NEAR = 3, BESIDE = 30, SAME = 4;
  int longest = 0, run = 0;
  for (int along = from; along < to; ++along) {
    int atEdge = 0, beside = 0;
    for (int across = edge - NEAR; across < edge + NEAR - 1; ++across) {
      atEdge = std::max(atEdge, step(along, across));
    }
    for (int d = NEAR + 1; d < BESIDE; ++d) {
      beside = std::max({beside, step(along, edge - d), step(along, edge + d)});
    }
    run = atEdge > beside + SAME ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// The scenery behind each screen, as the game shows it from the stage's corner, on the screens
// whose shape leaves room beside or above the design (4:3 screens show the design alone): no
// line shows where the design ends, on the floors, the curtains, the valance or the walls.
TEST(Scenery, RunsOnAcrossTheDesignsEdges) {
  runtime::driver::HeadlessHost host(800, 600);
  const GameContent content = GameContent::load(host, tests::binaryTree() / "app" / "game.pkg");
  ASSERT_TRUE(content.error.empty()) << content.error;
  auto& stage = host.player().stage();
  constexpr int MAX_RUN = 10;
  for (const char* name : {"stageBg", "studioBg", "fnStage"}) {
    const auto scenery = content.loader->domain()->create(name);
    ASSERT_TRUE(scenery) << name;
    stage.addChild(scenery);
    for (const auto& [width, height] :
         {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{720, 1280}}) {
      stage.setWindowSize(width, height);
      const Image picture = host.player().picture();
      const auto corner = stage.stageToWindow().transformPoint({0, 0});
      const auto far = stage.stageToWindow().transformPoint({800, 600});
      const int left = static_cast<int>(std::lround(corner.x));
      const int top = static_cast<int>(std::lround(corner.y));
      const int right = static_cast<int>(std::lround(far.x));
      const int bottom = static_cast<int>(std::lround(far.y));
      const std::string where = std::string(name) + " on " + std::to_string(width) + "x" +
                                std::to_string(height) + " at ";
      ASSERT_TRUE(left > 0 || top > 0) << where << "no room beyond the design";
      if (left > 0) {
        for (int x : {left, right}) {
          EXPECT_LE(longestSeam(picture, true, x, top, bottom), MAX_RUN) << where << "x " << x;
        }
      }
      if (top > 0) {
        for (int y : {top, bottom}) {
          EXPECT_LE(longestSeam(picture, false, y, left, right), MAX_RUN) << where << "y " << y;
        }
      }
    }
    stage.removeChild(scenery.get());
  }
}

}  // namespace
}  // namespace tests::game
