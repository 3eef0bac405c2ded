/*
 * Checks Screen's measurements and its background fitting against simulated devices. The tests
 * build a Stage with 480 by 800 content, give it a window size, pass it to Screen::initialize and
 * read the results from Screen's static fields. Those fields outlive a test, and a second
 * initialize changes nothing, so Screen::reset has to come before another stage can be measured.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "shell/settings/Screen.h"

namespace shell::settings {
namespace {

using runtime::display::Stage;

class ScreenTest : public ::testing::Test {
 protected:
  void TearDown() override { Screen::reset(); }

  // A device: the content's size, shown full screen on a screen of the given pixels.
  static std::shared_ptr<Stage> device(int width, int height) {
    // The content's shape is 480 / 800 = 0.6. A window above or below that ratio decides which
    // side of the design changes.
    auto stage = std::make_shared<Stage>(480, 800);
    stage->setWindowSize(width, height);
    stage->setFullScreenSize(width, height);
    return stage;
  }
};

TEST_F(ScreenTest, MeasuresATallScreen) {
  auto stage = device(540, 960);
  Screen::initialize(*stage);
  EXPECT_EQ(Screen::STAGE_WIDTH, 540);
  EXPECT_EQ(Screen::STAGE_HEIGHT, 960);
  EXPECT_EQ(Screen::designW, 480);
  // 480 * 960 / 540 is 853.33, kept as the whole number 853.
  EXPECT_EQ(Screen::designH, 853);
  EXPECT_EQ(Screen::H_QUOTA, 853);
  ASSERT_TRUE(Screen::showAllPort && Screen::noBorderPort);
  EXPECT_DOUBLE_EQ(Screen::showAllPort->width, 540);
  // The lost fraction shows here: 853 * 540 / 480 = 959.625 falls just short of the screen, while
  // covering all 960 rows needs a width of 480 * 960 / 853 = 540.21.
  EXPECT_DOUBLE_EQ(Screen::showAllPort->height, 959.625);
  EXPECT_NEAR(Screen::noBorderPort->width, 540.21, 0.005);
  EXPECT_DOUBLE_EQ(Screen::noBorderPort->height, 960);
  EXPECT_DOUBLE_EQ(Screen::showAllPort->y, (960 - 959.625) / 2);
  EXPECT_DOUBLE_EQ(Screen::n2aScaleFactor * Screen::a2nScaleFactor, 1);
  EXPECT_DOUBLE_EQ(Screen::aspectRatio, 0.5625);
  EXPECT_FALSE(Screen::fitLarge);
  EXPECT_EQ(Screen::exactWidth, stage->contentWidth());
  EXPECT_EQ(stage->scaleMode(), Stage::NO_SCALE);
  EXPECT_EQ(stage->align(), "TL");
}

TEST_F(ScreenTest, StretchesTheDesignToTheScreensShape) {
  struct Case {
    int width;
    int height;
    bool fitLarge;
    int designW;
    int designH;
  };
  // For 384 by 512 the ratio is 0.75: growing gives 800 * 0.75 = 600 wide, shrinking gives 480 /
  // 0.75 = 640 high.
  const Case cases[] = {
      {384, 512, false, 600, 800},  // wider than the design: it grows wider
      {540, 960, false, 480, 853},  // taller: it grows taller
      {384, 512, true, 480, 640},   // fitLarge shrinks instead
      {540, 960, true, 450, 800},  {480, 800, false, 480, 800},
  };
  for (const Case& c : cases) {
    // Without this, every case after the first would still see the first one's measurements.
    Screen::reset();
    auto stage = device(c.width, c.height);
    Screen::initialize(*stage, true, c.fitLarge);
    EXPECT_EQ(Screen::designW, c.designW) << c.width << "x" << c.height << " " << c.fitLarge;
    EXPECT_EQ(Screen::designH, c.designH) << c.width << "x" << c.height << " " << c.fitLarge;
  }
}

TEST_F(ScreenTest, MeasuresOnce) {
  auto first = device(540, 960);
  Screen::initialize(*first);
  auto second = device(1024, 768);
  Screen::initialize(*second, false, true);
  EXPECT_EQ(Screen::STAGE_WIDTH, 540);
  EXPECT_EQ(Screen::designH, 853);
  EXPECT_FALSE(Screen::fitLarge);
  // The ignored call leaves its stage alone too, where a measured stage is switched to NO_SCALE.
  EXPECT_EQ(second->scaleMode(), Stage::SHOW_ALL);
}

TEST_F(ScreenTest, FitsTheBackgroundOverTheScreen) {
  auto stage = device(540, 960);
  Screen::initialize(*stage);
  auto bg = std::make_shared<runtime::display::Shape>();
  bg->graphics().beginFill(0xFFFFFF);
  bg->graphics().drawRect(0, 0, 100, 100);
  bg->graphics().endFill();

  Screen::fitBackground(*bg, 1, 10, 20, true);
  double n2a = Screen::n2aScaleFactor;
  EXPECT_NEAR(bg->width(), 960 * n2a, 1e-6);  // a square covers the taller side
  EXPECT_NEAR(bg->height(), 960 * n2a, 1e-6);
  EXPECT_NEAR(bg->x(), -10 * n2a, 1e-9);
  EXPECT_NEAR(bg->y(), -20 * n2a, 1e-9);

  Screen::fitBackground(*bg, 2, 0, 0);  // 540 / 960 is not above 0.6: y stays
  // The second argument divides the size: 960 / 2 = 480.
  EXPECT_NEAR(bg->width(), 480 * n2a, 1e-6);
  EXPECT_DOUBLE_EQ(bg->y(), 0);

  Screen::reset();
  auto wide = device(600, 800);
  Screen::initialize(*wide);
  Screen::fitBackground(*bg, 1, 0, 30);
  // 600 / 800 = 0.75 is above 0.6, so y is set here, and the offset of 30 plays no part until the
  // last argument is true.
  EXPECT_DOUBLE_EQ(bg->y(), -80);
  Screen::fitBackground(*bg, 1, 0, 30, true);
  EXPECT_NEAR(bg->y(), -30 * Screen::n2aScaleFactor, 1e-9);
}

}  // namespace
}  // namespace shell::settings
