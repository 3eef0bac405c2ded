#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/services/BitmapTextureAltas.h"
#include "kit/services/VirtualCrossController.h"
#include "resources/Console.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/module/PackageWriter.h"
#include "runtime/services/ServicesContext.h"
#include "tests/kit/promotion/PromotionArt.h"

namespace kit::services {
namespace {

using runtime::events::KeyboardEvent;
using runtime::geom::Point;
using Controller = VirtualCrossController;

constexpr const char* DEFAULT_MAP = "W,S,A,D,K,J,U,I,ENTER,SPACE";

// The host module's art joins the domain once per process, as the shell loads it.
void loadHostArt(runtime::driver::HeadlessHost& host) {
  static bool loaded = false;
  if (loaded) return;
  runtime::module::PackageWriter package;
  nlohmann::json symbols = nlohmann::json::object();
  tests::kit::promotion::addPromotionArt(package, symbols);
  package.add("library.json", nlohmann::json{{"symbols", symbols}}.dump());
  auto loader = std::make_shared<runtime::module::ModuleLoader>();
  loader->load("host.pkg", package.finish());
  host.advanceFrames(1);
  ASSERT_TRUE(loader->error().empty()) << loader->error();
  loaded = true;
}

class JoypadTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    loadHostArt(host);
    resources::Console::setSink([](std::string_view) {});
    for (const char* type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP}) {
      stage().addEventListener(type, [this](runtime::events::Event& event) {
        auto& key = static_cast<KeyboardEvent&>(event);
        EXPECT_FALSE(key.bubbles());
        EXPECT_FALSE(key.cancelable());
        keys.push_back(std::string(key.type() == KeyboardEvent::KEY_DOWN ? "+" : "-") +
                       std::to_string(key.keyCode));
        chars.push_back(key.charCode);
      });
    }
  }
  void TearDown() override { resources::Console::setSink(nullptr); }

  runtime::display::Stage& stage() { return host.player().stage(); }
  std::shared_ptr<Controller> placed(const std::string& style = DEFAULT_MAP) {
    auto controller = Controller::create();
    Controller::setupStyle(style);
    stage().addChild(controller);
    return controller;
  }
  // A point of the pad, in rings' radii from its centre, on the stage.
  Point onPad(const Controller& pad, double rx, double ry) const {
    return pad.cross()->localToGlobal({pad.center.x + rx * pad.R, pad.center.y + ry * pad.R});
  }
  Point centreOf(const runtime::display::DisplayObject& object) {
    const auto bounds = object.getBounds(&stage());
    return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
  }
  std::vector<std::string> take() { return std::exchange(keys, {}); }

  runtime::driver::HeadlessHost host{800, 600};
  std::vector<std::string> keys;
  std::vector<std::uint32_t> chars;
};

TEST_F(JoypadTest, KeyMapsFromTheSetting) {
  const struct {
    const char* style;
    std::vector<std::pair<const char*, std::uint32_t>> keys;  // button, key code (0: none)
  } cases[] = {
      {DEFAULT_MAP,
       {{"up", 87},
        {"down", 83},
        {"left", 65},
        {"right", 68},
        {"A", 75},
        {"B", 74},
        {"L1", 85},
        {"R1", 73},
        {"start", 13},
        {"select", 32}}},
      {"ARROW",
       {{"up", 38},
        {"down", 40},
        {"left", 37},
        {"right", 39},
        {"A", 90},
        {"B", 88},
        {"L1", 67},
        {"R1", 86},
        {"start", 13},
        {"select", 32}}},
      {"W, S", {{"up", 87}, {"down", 0}}},
      {"arrow", {{"up", 0}}},
      {"", {{"up", 0}, {"A", 0}}},
      {"UP,DOWN,LEFT,RIGHT,Z,X,C,V,ENTER,SPACE,Q", {{"up", 38}, {"select", 32}}},
      {"w,S", {{"up", 0}, {"down", 83}}},
  };
  for (const auto& c : cases) {
    Controller::setupStyle(c.style);
    for (const auto& [button, key] : c.keys) {
      const auto found = Controller::keyMap().find(button);
      EXPECT_EQ(found == Controller::keyMap().end() ? 0u : found->second->key, key)
          << c.style << " " << button;
    }
  }
  Controller::setupStyle(DEFAULT_MAP);
  EXPECT_EQ(Controller::keyMap().at("up")->charCode, 119u);
  EXPECT_EQ(Controller::keyMap().at("start")->charCode, 13u);
  EXPECT_EQ(Controller::keyMap().size(), 10u);
  Controller::setupStyle("ARROW");
  EXPECT_EQ(Controller::keyMap().at("A"), Controller::ARROW().at("A"));  // the preset's own entry
  // Construction selects the preset again.
  Controller::setupStyle(DEFAULT_MAP);
  Controller::create();
  EXPECT_EQ(Controller::keyMap().at("up")->key, 38u);
}

TEST_F(JoypadTest, TouchSequencesSendKeys) {
  auto pad = placed();
  ASSERT_TRUE(pad->cross());
  auto& input = host.player().input();
  host.advanceFrames(1);

  // Press and hold the knob right: a key-down every frame from the next one on.
  input.pointerDown(onPad(*pad, 0.8, 0));
  EXPECT_TRUE(take().empty());
  host.advanceFrames(3);
  ASSERT_EQ(take(), (std::vector<std::string>{"+68", "+68", "+68"}));
  EXPECT_EQ(chars.back(), 100u);
  // Dragged far out, the knob stays on its ring, R from the centre, towards the finger.
  input.pointerMove(onPad(*pad, 3, 0));
  host.advanceFrames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"+68"}));
  EXPECT_NEAR(pad->dotPosition.x - pad->center.x, pad->R, 1e-6);
  EXPECT_NEAR(pad->dotPosition.y - pad->center.y, 0, 1e-6);

  // Slide to the left: right goes up before left goes down.
  input.pointerMove(onPad(*pad, -3, 0));
  host.advanceFrames(2);
  EXPECT_EQ(take(), (std::vector<std::string>{"-68", "+65", "+65"}));
  // Into the dead zone: released, nothing pressed.
  input.pointerMove(onPad(*pad, -0.4, 0.4));
  host.advanceFrames(2);
  EXPECT_EQ(take(), (std::vector<std::string>{"-65"}));

  // Far to the upper right: both axes each frame; letting go releases up before right.
  input.pointerMove(onPad(*pad, 3, -3));
  host.advanceFrames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"+68", "+87"}));
  input.pointerUp(onPad(*pad, 3, -3));
  EXPECT_EQ(take(), (std::vector<std::string>{"-87", "-68"}));
  host.advanceFrames(2);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(pad->cross()->numChildren(), 1);  // the idle picture again

  // A tap that ends before the next frame sends nothing.
  input.pointerDown(onPad(*pad, 0.8, 0));
  input.pointerUp(onPad(*pad, 0.8, 0));
  host.advanceFrames(2);
  EXPECT_TRUE(take().empty());
}

TEST_F(JoypadTest, EachFingerEndsOnlyItsOwnPress) {
  auto pad = placed();
  auto& input = host.player().input();
  ASSERT_EQ(pad->buttonsArr().size(), 4u);
  input.pointerDown(onPad(*pad, 0.8, 0));
  host.advanceFrames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"+68"}));

  // A second finger on button A, a third lifted elsewhere, a fourth on the held pad.
  input.touchBegin(1, centreOf(*pad->buttonsArr()[0]));
  input.touchBegin(2, {400, 100});
  input.touchEnd(2, {400, 100});
  input.touchBegin(3, onPad(*pad, -0.8, 0));
  input.touchEnd(3, onPad(*pad, -0.8, 0));
  host.advanceFrames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"+75", "+68"}));
  input.touchEnd(1, centreOf(*pad->buttonsArr()[0]));
  host.advanceFrames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"-75", "+68"}));

  // Buttons do not repeat; each is its own finger's.
  input.touchBegin(4, centreOf(*pad->buttonsArr()[1]));
  input.touchBegin(5, centreOf(*pad->buttonsArr()[3]));
  input.pointerUp(onPad(*pad, 0.8, 0));
  host.advanceFrames(2);
  EXPECT_EQ(take(), (std::vector<std::string>{"+74", "+73", "-68"}));
  input.touchEnd(5, {0, 0});
  input.touchEnd(4, {0, 0});
  EXPECT_EQ(take(), (std::vector<std::string>{"-73", "-74"}));
}

TEST_F(JoypadTest, LayoutOfThePadAndTheButtons) {
  auto pad = placed(",,,,K,J");
  const double H = 600;
  const double W = 800;
  const auto bounds = pad->cross()->getBounds(&stage());
  EXPECT_NEAR(bounds.height, H / 4, 0.5);
  EXPECT_NEAR(bounds.width, H / 4, 0.5);  // the screen has the stage's shape
  EXPECT_NEAR(pad->cross()->x(), 10, 1e-9);
  EXPECT_NEAR(pad->cross()->y(), H - 2 * H / 4 - 10, 1e-9);
  ASSERT_EQ(pad->buttonsArr().size(), 2u);
  const auto& a = *pad->buttonsArr()[0];
  const auto& b = *pad->buttonsArr()[1];
  EXPECT_EQ(a.name(), "A");
  EXPECT_EQ(b.name(), "B");
  EXPECT_EQ(a.x(), W - 105);
  EXPECT_EQ(a.y(), H - 175);
  EXPECT_EQ(b.x(), W - 200);
  EXPECT_EQ(b.y(), H - 130);
  EXPECT_NEAR(a.scaleX(), pad->cross()->scaleX() * 1.1, 1e-9);
  // The buttons share the knob's pixels.
  EXPECT_EQ(a.bitmapData(), b.bitmapData());

  // A screen of another shape keeps the pad round on it.
  serviceContext.reset();
  serviceContext = runtime::services::ServicesContext::fresh();
  stage().setFullScreenSize(1600, 600);
  auto wide = placed("");
  EXPECT_NEAR(wide->cross()->getBounds(&stage()).width, (H / 4) * (W / H) / (1600.0 / 600), 0.5);
  EXPECT_TRUE(wide->buttonsArr().empty());
  stage().setFullScreenSize(800, 600);
}

TEST_F(JoypadTest, EnableAndDisable) {
  // Wishes before any controller exists apply at its first placement.
  Controller::disable();
  Controller::enable();
  auto first = placed();
  EXPECT_EQ(first->parent(), &stage());
  serviceContext.reset();
  serviceContext = runtime::services::ServicesContext::fresh();
  Controller::disable();
  auto off = placed();
  EXPECT_FALSE(off->parent());
  Controller::enable();
  EXPECT_EQ(off->parent(), &stage());

  // A second controller: the calls act on it alone.
  auto second = placed();
  auto cover = std::make_shared<runtime::display::Sprite>();
  stage().addChild(cover);
  Controller::enable();
  EXPECT_EQ(stage().getChildIndex(second.get()), stage().numChildren() - 1);  // on top again
  Controller::disable();
  EXPECT_FALSE(second->parent());
  EXPECT_EQ(off->parent(), &stage());

  // Taken off while held: the keys go up, and no more come.
  auto& input = host.player().input();
  Controller::enable();
  input.pointerDown(onPad(*second, 0, 0.8));
  host.advanceFrames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"+83"}));
  Controller::disable();
  EXPECT_EQ(take(), (std::vector<std::string>{"-83"}));
  host.advanceFrames(3);
  input.pointerUp(onPad(*second, 0, 0.8));
  EXPECT_TRUE(take().empty());
}

TEST(BitmapTextureAltasTest, CutsEachNameOnceAndSharesIt) {
  auto source = std::make_shared<runtime::display::BitmapData>(8, 4, true, 0x00000000);
  source->setPixel32(5, 1, 0xFF00FF00);
  BitmapTextureAltas atlas(source, R"(<TextureAtlas>
      <SubTexture name="a" x="0" y="0" width="4" height="4" extra="1"/>
      <SubTexture name="b" x="0" y="0" width="2" height="2"/>
      <SubTexture name="b" x="4" y="0" width="4" height="4"/></TextureAtlas>)");
  ASSERT_TRUE(atlas.getRect("b"));
  EXPECT_EQ(atlas.getRect("b")->x, 4);
  EXPECT_FALSE(atlas.getRect("c"));
  EXPECT_FALSE(atlas.getBitmap("c"));
  auto first = atlas.getBitmap("b");
  auto second = atlas.getBitmap("b");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->bitmapData(), second->bitmapData());
  EXPECT_TRUE(first->smoothing());
  EXPECT_EQ(first->bitmapData()->getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_EQ(first->bitmapData()->getPixel32(0, 0), 0u);
}

}  // namespace
}  // namespace kit::services
