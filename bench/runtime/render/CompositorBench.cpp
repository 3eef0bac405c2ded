/*
 * Times the renderer on one fixed scene under different conditions: drawn whole from warm caches,
 * drawn for the first time, drawn after one small move, and drawn with nothing changed. A last
 * benchmark draws the same tree into a bitmap and encodes it as a JPEG. Except in the first-frame
 * case, the scene is built before the loop, and the renderer benchmarks also render once there to
 * fill the caches.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Renderer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/SvgArt.h"
#include "runtime/render/JpegEncoder.h"

namespace runtime::display {
namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

// Three separately drawable groups, picked by id. The flower also needs the gradient in defs, so
// that id must stay in step with its url reference.
const char* ART = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
  <defs><radialGradient id="g"><stop offset="0" stop-color="#fff6c0"/>
    <stop offset="1" stop-color="#f5b022"/></radialGradient></defs>
  <g id="flower">
    <circle cx="32" cy="14" r="12" fill="#f7a1c4"/><circle cx="50" cy="32" r="12" fill="#f7a1c4"/>
    <circle cx="32" cy="50" r="12" fill="#f7a1c4"/><circle cx="14" cy="32" r="12" fill="#f7a1c4"/>
    <circle cx="32" cy="32" r="10" fill="url(#g)" stroke="#aa126d" stroke-width="2"/></g>
  <path id="star" d="M32 4 L40 24 L62 24 L44 38 L50 60 L32 46 L14 60 L20 38 L2 24 L24 24 Z"
    fill="#ffd700" stroke="#b8860b" stroke-width="2"/>
  <path id="heart" d="M32 58 C4 38 4 12 20 10 C28 9 32 16 32 20 C32 16 36 9 44 10 C60 12 60 38 32 58 Z"
    fill="#e0245e"/>
</svg>)svg";

// 150 pieces of art in a grid: 20 scaled or rotated, 15 masked, 5 glowing.
struct Scene {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(WIDTH, HEIGHT);
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
  std::shared_ptr<DisplayObject> small;

  // Lays the pieces out in 15 columns, 53 apart, and 10 rows, 60 apart. Piece 37, for example, is
  // in column 7 and row 2, at x 371 and y 120.
  Scene() {
    const std::string text = ART;
    auto document =
        std::make_shared<render::SvgDocument>(std::vector<std::uint8_t>(text.begin(), text.end()));
    const char* ids[] = {"flower", "star", "heart"};
    stage->addChild(root);
    for (int i = 0; i < 150; ++i) {
      auto art = std::make_shared<SvgArt>(document, ids[i % 3]);
      const double x = (i % 15) * 53.0;
      const double y = (i / 15) * 60.0;
      if (i < 20) {
        art->setX(x + 32);
        art->setY(y + 32);
        // Scales run from 0.6 to 1.0 in steps of 0.1, and rotations from 0 to 323, so the pieces
        // here do not all share one transform.
        art->setScaleX(0.6 + (i % 5) * 0.1);
        art->setScaleY(0.6 + (i % 5) * 0.1);
        art->setRotation(i * 17);
        root->addChild(art);
      } else if (i < 35) {
        // The holder carries the grid position while art and mask both stay at its origin, so the
        // circle at 32, 32 falls on the middle of the 64 x 64 art.
        auto holder = std::make_shared<Sprite>();
        holder->setX(x);
        holder->setY(y);
        auto mask = std::make_shared<Shape>();
        mask->graphics().beginFill(0);
        mask->graphics().drawCircle(32, 32, 20);
        holder->addChild(art);
        holder->addChild(mask);
        art->setMask(mask);
        root->addChild(holder);
      } else {
        art->setX(x);
        art->setY(y);
        // Pieces 35 to 39 glow; the rest of this branch is plain art.
        if (i < 40) {
          GlowFilter glow;
          glow.color = 0xAA126D;
          glow.strength = 3;
          glow.quality = 5;
          art->setFilters({glow});
        }
        root->addChild(art);
      }
    }
    // Each pass adds exactly one direct child to the root, a holder for the masked ones, so index
    // 100 is piece 100: a plain star at x 530, y 360. Changing the branches above could make it
    // another kind of piece.
    small = root->getChildAt(100);
    small->setScaleX(0.3);
    small->setScaleY(0.3);
  }
};

void BM_FullRedraw(benchmark::State& state) {
  Scene scene;
  Renderer renderer;
  // Two targets in turn: each frame is drawn whole, from warm caches.
  render::Image targets[2] = {render::Image(WIDTH, HEIGHT), render::Image(WIDTH, HEIGHT)};
  // Warms the caches. The timed loop then starts with the other target, as frame is raised before
  // it is used.
  renderer.render(*scene.stage, targets[0]);
  int frame = 0;
  for (auto _ : state) renderer.render(*scene.stage, targets[++frame % 2]);
  state.counters["composed"] = renderer.statistics().composed;
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// Everything rasterised from a freshly parsed document.
void BM_FirstFrame(benchmark::State& state) {
  render::Image target(WIDTH, HEIGHT);
  for (auto _ : state) {
    // Each pass needs a new scene and a new renderer, because kept pictures would hide the cost of
    // rasterising. Building the scene is not timed.
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    Renderer renderer;
    state.ResumeTiming();
    renderer.render(*scene->stage, target);
    state.PauseTiming();
    // Freed while the clock is stopped, so tearing down the tree is not counted.
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

void BM_OneSmallObjectMoved(benchmark::State& state) {
  Scene scene;
  Renderer renderer;
  render::Image target(WIDTH, HEIGHT);
  renderer.render(*scene.stage, target);
  int step = 0;
  for (auto _ : state) {
    // Moves by 3 and back again in turn, so every frame has a change but the star never drifts
    // across the scene.
    scene.small->setX(scene.small->x() + (++step % 2 ? 3 : -3));
    renderer.render(*scene.stage, target);
  }
  state.counters["composed"] = renderer.statistics().composed;
}
BENCHMARK(BM_OneSmallObjectMoved)->Unit(benchmark::kMillisecond);

// Same scene, same target and no change in between: the cost of finding that there is nothing new
// to draw.
void BM_NoChange(benchmark::State& state) {
  Scene scene;
  Renderer renderer;
  render::Image target(WIDTH, HEIGHT);
  renderer.render(*scene.stage, target);
  for (auto _ : state) renderer.render(*scene.stage, target);
}
BENCHMARK(BM_NoChange)->Unit(benchmark::kMicrosecond);

void BM_PictureOfTreeAsJpeg100(benchmark::State& state) {
  Scene scene;
  const render::JpegEncoder encoder(100);
  for (auto _ : state) {
    // Opaque white and new in each pass, so its allocation is part of the time.
    BitmapData picture(WIDTH, HEIGHT, false, 0xFFFFFF);
    picture.draw(*scene.root);
    benchmark::DoNotOptimize(encoder.encode(picture.image()));
  }
}
BENCHMARK(BM_PictureOfTreeAsJpeg100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace runtime::display
