#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/media/Sound.h"
#include "runtime/module/Module.h"

namespace runtime::module {
namespace {

// The demo package as the build packed it beside the executable.
std::shared_ptr<Module> demo() {
  std::ifstream in(PLUMERINA_DEMO_PACKAGE, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + PLUMERINA_DEMO_PACKAGE);
  std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  return Module::open("demo.pkg", bytes);
}

std::shared_ptr<display::MovieClip> clipOf(const std::shared_ptr<display::DisplayObject>& object) {
  return std::dynamic_pointer_cast<display::MovieClip>(object);
}

TEST(DemoPackageTest, TheSceneHoldsWhatTheDemoShows) {
  auto module = demo();
  ASSERT_EQ(module->library().root, "DemoScene");
  auto scene = clipOf(module->createSymbol("DemoScene"));
  ASSERT_TRUE(scene);
  std::vector<std::string> names;
  for (int i = 0; i < scene->numChildren(); ++i) names.push_back(scene->getChildAt(i)->name());
  EXPECT_EQ(names, (std::vector<std::string>{"stage", "title", "subtitle", "frame", "photo",
                                             "reveal", "track", "playBtn"}));
  EXPECT_EQ(scene->getChildByName("photo")->mask(), scene->getChildByName("reveal"));
  EXPECT_TRUE(module->sound("chime"));

  // The reveal adds one piece every six frames.
  auto reveal = clipOf(scene->getChildByName("reveal"));
  EXPECT_EQ(reveal->numChildren(), 1);
  reveal->gotoAndStop(13);
  EXPECT_EQ(reveal->numChildren(), 3);
  reveal->gotoAndStop(72);
  EXPECT_EQ(reveal->numChildren(), 9);

  // The button's frames: up, over with a glow, down.
  auto button = clipOf(scene->getChildByName("playBtn"));
  EXPECT_TRUE(button->getChildByName("art")->filters().empty());
  button->gotoAndStop("over");
  EXPECT_EQ(button->getChildByName("art")->filters().size(), 1u);
  EXPECT_TRUE(button->getChildByName("label"));
  // The heart takes the pointer by its shape, not its box.
  EXPECT_TRUE(button->hitTestPoint(560, 330, true));
  EXPECT_TRUE(button->hitTestPoint(490, 384, false));
  EXPECT_FALSE(button->hitTestPoint(490, 384, true));

  // The dancer crosses the floor and turns on the way.
  auto track = clipOf(scene->getChildByName("track"));
  auto dancer = track->getChildByName("dancer");
  EXPECT_EQ(dancer->x(), 200);
  track->gotoAndStop(6);
  EXPECT_GT(dancer->x(), 200);
  EXPECT_LT(dancer->x(), 300);
  track->gotoAndStop(12);
  EXPECT_EQ(dancer->x(), 300);
  EXPECT_EQ(dancer->scaleX(), -0.9) << "mirrored halfway through a turn";
  track->gotoAndStop(48);
  EXPECT_EQ(track->getChildByName("dancer"), dancer);
  EXPECT_EQ(dancer->x(), 600);
}

}  // namespace
}  // namespace runtime::module
