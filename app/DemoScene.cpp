#include "app/DemoScene.h"

#include <cmath>
#include <numbers>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SymbolSource.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/system/Tween.h"

namespace app {

namespace {

using runtime::display::ClipSymbol;
using runtime::display::DisplayObject;
using runtime::display::Shape;
using runtime::display::Sprite;
using runtime::events::Event;
using runtime::events::MouseEvent;

constexpr std::uint32_t FLOOR = 0xF8BBD0;
constexpr std::uint32_t DANCER_HEAD = 0x6A1B9A;
constexpr std::uint32_t DANCER_DRESS = 0xAB47BC;

// The demo's only symbol: the dancer's art.
class DemoSymbols : public runtime::display::SymbolSource {
 public:
  std::shared_ptr<DisplayObject> createSymbol(const std::string& name) override {
    if (name != "dancerArt") return nullptr;
    auto art = std::make_shared<Shape>();
    auto& g = art->graphics();
    g.beginFill(DANCER_DRESS);
    g.moveTo(0, -40);
    g.lineTo(45, 60);
    g.lineTo(-45, 60);
    g.endFill();
    g.beginFill(DANCER_HEAD);
    g.drawCircle(0, -60, 22);
    g.endFill();
    return art;
  }
};

std::shared_ptr<Shape> rectangle(std::uint32_t color, double x, double y, double w, double h) {
  auto shape = std::make_shared<Shape>();
  shape->graphics().beginFill(color);
  shape->graphics().drawRect(x, y, w, h);
  shape->graphics().endFill();
  return shape;
}

void drawButton(Sprite& button, std::uint32_t color) {
  auto& g = button.graphics();
  g.clear();
  g.lineStyle(3, DemoScene::CURTAIN);
  g.beginFill(color);
  g.drawRoundRect(-60, -30, 120, 60, 24, 24);
  g.endFill();
}

std::shared_ptr<Shape> star() {
  auto shape = std::make_shared<Shape>();
  auto& g = shape->graphics();
  g.beginFill(DemoScene::STAR);
  for (int i = 0; i <= 10; ++i) {
    const double radius = i % 2 == 0 ? 70 : 30;
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    if (i == 0) {
      g.moveTo(radius * std::cos(angle), radius * std::sin(angle));
    } else {
      g.lineTo(radius * std::cos(angle), radius * std::sin(angle));
    }
  }
  g.endFill();
  return shape;
}

std::shared_ptr<ClipSymbol> dancerTimeline() {
  auto symbol = std::make_shared<ClipSymbol>();
  symbol->frameCount = 120;
  ClipSymbol::Span span;
  span.firstFrame = 1;
  span.lastFrame = 120;
  span.symbol = "dancerArt";
  span.instanceName = "art";
  span.keys[1].x = 0;
  span.keys[60].x = 500;
  span.keys[120].x = 0;
  symbol->layers.push_back({{span}, std::nullopt});
  return symbol;
}

}  // namespace

std::shared_ptr<Sprite> DemoScene::build(runtime::display::Stage& stage) {
  stage.setFrameRate(FRAME_RATE);
  auto root = std::make_shared<Sprite>();
  root->setName("demo");
  root->addChild(rectangle(BACKGROUND, 0, 0, WIDTH, HEIGHT))->setName("background");
  root->addChild(rectangle(FLOOR, 0, 440, WIDTH, HEIGHT - 440))->setName("floor");

  auto dancer = std::make_shared<runtime::display::MovieClip>(dancerTimeline(),
                                                              std::make_shared<DemoSymbols>());
  dancer->setName("dancer");
  dancer->setX(150);
  dancer->setY(360);
  root->addChild(dancer);

  auto shown = star();
  shown->setName("star");
  shown->setX(400);
  shown->setY(150);
  shown->setVisible(false);
  root->addChild(shown);

  auto button = std::make_shared<Sprite>();
  button->setName("button");
  button->setButtonMode(true);
  button->setX(400);
  button->setY(520);
  drawButton(*button, BUTTON);
  Sprite* raw = button.get();
  button->addEventListener(MouseEvent::ROLL_OVER, [raw](Event&) { drawButton(*raw, BUTTON_LIT); });
  button->addEventListener(MouseEvent::ROLL_OUT, [raw](Event&) { drawButton(*raw, BUTTON); });
  std::weak_ptr<Shape> weakStar = shown;
  button->addEventListener(MouseEvent::CLICK, [weakStar](Event&) {
    if (auto s = weakStar.lock()) s->setVisible(!s->visible());
  });
  root->addChild(button);

  auto curtain = rectangle(CURTAIN, 0, 0, WIDTH, HEIGHT);
  curtain->setName("curtain");
  root->addChild(curtain);
  stage.addChild(root);

  // The curtain rises as the game's screens do: after 0.75 s, in 0.5 s, easing out.
  runtime::system::Tween::to(curtain, 0.5, {{"y", -HEIGHT}})->delay(0.75);
  return root;
}

const char* DemoScene::autoplayScript() {
  return "frames 2\n"
         "shot 01-curtain\n"
         "ms 1500\n"
         "shot 02-stage\n"
         "move //button\n"
         "frames 1\n"
         "shot 03-hover\n"
         "tap //button\n"
         "frames 1\n"
         "expect //star visible\n"
         "shot 04-star\n"
         "quit\n";
}

}  // namespace app
