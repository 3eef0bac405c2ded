#include <gtest/gtest.h>

#include <map>

#include "kit/promotion/AdMark.h"
#include "resources/Locale.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/extensions/AdNetworkArt.h"
#include "runtime/system/RuntimeFacts.h"
#include "tests/kit/promotion/PromotionFixture.h"

namespace tests::kit::promotion {
namespace {

using ::kit::promotion::CrossPromotionWindow;
using runtime::display::DisplayObject;
using runtime::display::Sprite;

class WindowTest : public PromotionTest {
 protected:
  void TearDown() override {
    runtime::system::RuntimeFacts::clearOverrides();
    PromotionTest::TearDown();
  }

  static std::vector<CrossPromotionWindow::Entry> entries(int n) {
    std::vector<CrossPromotionWindow::Entry> list;
    for (int i = 0; i < n; ++i) {
      list.push_back(std::make_shared<Sprite>());
      list.back()->setName(std::to_string(i));
    }
    return list;
  }

  // The names of the entries in the cells, in cell order, with the cells' places.
  static std::vector<std::string> shown(const CrossPromotionWindow& window,
                                        std::vector<std::pair<double, double>>* places = nullptr) {
    std::vector<std::string> names;
    const auto& container = *window.container();
    for (int i = 0; i < container.numChildren(); ++i) {
      auto cell = std::static_pointer_cast<Sprite>(container.getChildAt(i));
      names.push_back(cell->getChildAt(0)->name());
      if (places) places->emplace_back(cell->x(), cell->y());
    }
    return names;
  }

  std::shared_ptr<CrossPromotionWindow> windowWith(int n, double r) {
    // The draw is fixed before the window exists, so it holds at whatever point the window asks
    // for it.
    CrossPromotionWindow::setRandom([r] { return r; });
    auto window = std::make_shared<CrossPromotionWindow>();
    window->setDataProvider(entries(n));
    return window;
  }
};

TEST_F(WindowTest, StartOffsetThresholds) {
  // Each limit is probed on both sides: 0.3333 still gives 8 and 0.33331 gives 4, 0.6666 still
  // gives 4 and 0.66661 gives 0.
  const std::vector<std::pair<double, int>> cases = {
      {0.0, 8}, {0.3333, 8}, {0.33331, 4}, {0.5, 4}, {0.6666, 4}, {0.66661, 0}, {0.9999, 0}};
  for (const auto& [r, offset] : cases)
    EXPECT_EQ(CrossPromotionWindow::startOffset(r), offset) << r;

  // The default draw: each start about a third of the time.
  std::map<int, int> starts;
  for (int i = 0; i < 3000; ++i)
    ++starts[CrossPromotionWindow::startOffset(CrossPromotionWindow::random())];
  EXPECT_EQ(starts.size(), 3u);
  // Of 3000 draws about 1000 are expected for each offset, with a standard deviation near 26, so a
  // band of 150 either way leaves ample room for chance.
  for (int offset : {0, 4, 8}) {
    EXPECT_GT(starts[offset], 850) << offset;
    EXPECT_LT(starts[offset], 1150) << offset;
  }
}

TEST_F(WindowTest, EntriesInTheirCells) {
  std::vector<std::pair<double, double>> places;
  // 0.5 gives offset 4, so the eight cells hold entries 4 to 11. They lie in two rows of four, 120
  // apart across and 122 down.
  EXPECT_EQ(shown(*windowWith(12, 0.5), &places),
            (std::vector<std::string>{"4", "5", "6", "7", "8", "9", "10", "11"}));
  EXPECT_EQ(places, (std::vector<std::pair<double, double>>{{28, 68},
                                                            {148, 68},
                                                            {268, 68},
                                                            {388, 68},
                                                            {28, 190},
                                                            {148, 190},
                                                            {268, 190},
                                                            {388, 190}}));
  EXPECT_EQ(shown(*windowWith(12, 0.1)),
            (std::vector<std::string>{"8", "9", "10", "11", "0", "1", "2", "3"}));
  EXPECT_EQ(shown(*windowWith(12, 0.9)).front(), "0");
  // Three entries: the offsets 0, 4 and 8 start at entry 0, 1 and 2.
  EXPECT_EQ(shown(*windowWith(3, 0.9)), (std::vector<std::string>{"0", "1", "2"}));
  // The offset is taken modulo the number of entries, 4 % 3 = 1 and 8 % 3 = 2, and three entries
  // fill only three cells.
  EXPECT_EQ(shown(*windowWith(3, 0.5)), (std::vector<std::string>{"1", "2", "0"}));
  EXPECT_EQ(shown(*windowWith(3, 0.1)), (std::vector<std::string>{"2", "0", "1"}));
  EXPECT_TRUE(shown(*windowWith(0, 0.1)).empty());
}

TEST_F(WindowTest, PortraitLayoutFillsTheWidth) {
  // One pixel to the unit: the layout in the screen's units is the same on any screen.
  runtime::system::RuntimeFacts::setDensity(1);
  stage().setScaleMode(runtime::display::Stage::NO_SCALE);
  auto window = windowWith(8, 0.9);
  stage().addChild(window);
  window->show();
  const auto& bg = *window->bg();
  const double scale = (480.0 - 20) / bg.bitmapData()->width();
  EXPECT_DOUBLE_EQ(bg.width(), 460);
  EXPECT_DOUBLE_EQ(bg.x(), 10);
  EXPECT_DOUBLE_EQ(bg.y(), (800 - bg.height()) / 2);
  EXPECT_DOUBLE_EQ(window->container()->x(), bg.x());
  EXPECT_DOUBLE_EQ(window->container()->scaleX(), scale);
  // On the panel's corner, as far in as keeps the whole button on the screen.
  const double closeWidth = window->button()->width();
  EXPECT_DOUBLE_EQ(window->button()->x(), std::min(10 + 460 - 20 * scale, 480 - closeWidth));
  EXPECT_LE(window->button()->x() + closeWidth, 480);
  EXPECT_DOUBLE_EQ(window->button()->y(), bg.y() - 10 * scale);
  // The dimming covers the stage and half as much again on every side.
  const auto dim = window->graphics().bounds();
  ASSERT_TRUE(dim);
  EXPECT_DOUBLE_EQ(dim->x, -240);
  EXPECT_DOUBLE_EQ(dim->height, 1600);
  stage().removeChild(window.get());
  EXPECT_FALSE(window->graphics().bounds());
}

TEST_F(WindowTest, LandscapeKeepsTwentyTwoPercentFree) {
  makeHost(800, 480);
  runtime::system::RuntimeFacts::setDensity(1);
  stage().setScaleMode(runtime::display::Stage::NO_SCALE);
  auto window = windowWith(8, 0.9);
  stage().addChild(window);
  const auto& bg = *window->bg();
  const int gap = static_cast<int>(0.22 * 480);
  EXPECT_DOUBLE_EQ(bg.y(), gap);
  EXPECT_DOUBLE_EQ(bg.height(), 480 - 2 * gap);
  EXPECT_NEAR(bg.width() / bg.height(),
              static_cast<double>(bg.bitmapData()->width()) / bg.bitmapData()->height(), 1e-9);
  EXPECT_DOUBLE_EQ(bg.x(), (800 - bg.width()) / 2);
}

// A phone turned while the window shows: it dims the new screen whole and its panel and close
// button lie on it, centred.
TEST_F(WindowTest, TheWindowFollowsTheScreenWhenItChangesSize) {
  makeHost(720, 1280);
  stage().setScaleMode(runtime::display::Stage::SHOW_ALL);
  auto window = windowWith(8, 0.9);
  stage().addChild(window);
  for (const auto& [width, height] : {std::pair{1280, 720}, {2340, 1080}, {720, 1280}}) {
    stage().setWindowSize(width, height);
    const auto dim = onScreen(*window);
    EXPECT_LE(dim.x, 0) << width;
    EXPECT_LE(dim.y, 0) << width;
    EXPECT_GE(dim.right(), width) << width;
    EXPECT_GE(dim.bottom(), height) << width;
    const auto panel = onScreen(*window->bg());
    EXPECT_NEAR(panel.x + panel.width / 2, width / 2.0, 1) << width;
    EXPECT_NEAR(panel.y + panel.height / 2, height / 2.0, 1) << width;
    EXPECT_GE(panel.y, 0) << width;
    EXPECT_LE(panel.bottom(), height) << width;
    const auto close = onScreen(*window->button());
    EXPECT_GE(close.y, 0) << width;
    EXPECT_LE(close.right(), width) << width;
  }
  // Taken off the stage, it no longer follows the screen.
  stage().removeChild(window.get());
  const double x = window->bg()->x();
  stage().setWindowSize(1280, 720);
  EXPECT_EQ(window->bg()->x(), x);
}

TEST_F(WindowTest, TitleRowByLanguage) {
  // The title strip of the panel differs between the two languages, and nothing else does.
  auto pixelsOf = [](const std::string& language) {
    runtime::system::RuntimeFacts::setLanguage(language);
    // The reset comes after the override and before the window is built, so that no language kept
    // from the previous call is used. The window is a temporary, hence the copy of its pixels.
    shell::settings::SystemUtil::reset();
    return CrossPromotionWindow().bg()->bitmapData()->clone();
  };
  const auto chinese = pixelsOf("zh-CN");
  const auto english = pixelsOf("en-US");
  int inside = 0, outside = 0;
  for (int y = 0; y < chinese->height(); ++y) {
    for (int x = 0; x < chinese->width(); ++x) {
      if (chinese->getPixel32(x, y) == english->getPixel32(x, y)) continue;
      const bool strip = x >= 145 && x < 419 && y >= 24 && y < 56;
      ++(strip ? inside : outside);
    }
  }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(WindowTest, PressesAreBlockedWhileShownAndCloseRemovesIt) {
  auto game = std::make_shared<Sprite>();
  game->graphics().beginFill(0x00FF00);
  game->graphics().drawRect(0, 0, 480, 800);
  stage().addChild(game);
  int presses = 0;
  game->addEventListener(runtime::events::MouseEvent::MOUSE_DOWN,
                         [&](runtime::events::Event&) { ++presses; });
  auto press = [&] {
    // The event goes straight to the game's sprite rather than through a hit test, so a count of 0
    // means that the window stops it on the way, not merely that it lies on top.
    game->dispatchEvent(
        runtime::events::MouseEvent(runtime::events::MouseEvent::MOUSE_DOWN, true, true));
  };
  auto window = windowWith(3, 0.9);
  stage().addChild(window);
  press();
  EXPECT_EQ(presses, 0);
  stage().addChild(window);  // shown again: still once, on top
  EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), window);

  // A click on the close button goes through, the press before it does not reach the game.
  const auto button = window->button()->getBounds(&stage());
  const runtime::geom::Point centre{button.x + button.width / 2, button.y + button.height / 2};
  host->player().input().pointerDown(centre);
  host->player().input().pointerUp(centre);
  EXPECT_FALSE(window->parent());
  EXPECT_EQ(console.back(), "removed, parent is stage? true");
  press();
  EXPECT_EQ(presses, 1);
}

// Every icon says it is an ad, in the run's language, white on slate, and as large on the
// screen (in its units) on a landscape phone, where the panel is small, as on a tablet; the
// close button is never too small to hit.
TEST_F(WindowTest, EveryIconCarriesAnAdMarkOfOneSizeOnEveryScreen) {
  EXPECT_GE(runtime::extensions::AdNetworkArt::contrast(::kit::promotion::AdMark::FILL,
                                                        ::kit::promotion::AdMark::INK),
            4.5);
  const std::string table = "zh-cn\ten\tzh-tw\r\n\u5e7f\u544a\tAd\t\u5ee3\u544a\r\n";
  resources::Locale::initialize(table, "zh-cn");
  EXPECT_EQ(::kit::promotion::AdMark().label()->text(), "\u5e7f\u544a");
  EXPECT_EQ(::kit::promotion::AdMark().label()->font(), "Noto Sans CJK SC");
  resources::Locale::setLangCode("zh-tw");
  EXPECT_EQ(::kit::promotion::AdMark().label()->text(), "\u5ee3\u544a");
  resources::Locale::initialize(table, "en");
  EXPECT_EQ(::kit::promotion::AdMark().label()->text(), "Ad");

  const struct {
    int width, height;
    double density;
  } screens[] = {{1280, 720, 2}, {2048, 1536, 2}, {800, 600, 1}};
  for (const auto& screen : screens) {
    makeHost(screen.width, screen.height);
    stage().setScaleMode(runtime::display::Stage::SHOW_ALL);
    auto window = windowWith(8, 0.9);
    stage().addChild(window);
    const auto toScreen = stage().stageToWindow();
    const auto& container = *window->container();
    ASSERT_EQ(container.numChildren(), 8);
    for (int i = 0; i < container.numChildren(); ++i) {
      auto cell = std::static_pointer_cast<Sprite>(container.getChildAt(i));
      auto mark = std::dynamic_pointer_cast<::kit::promotion::AdMark>(
          cell->getChildByName(::kit::promotion::AdMark::NAME));
      ASSERT_TRUE(mark) << "cell " << i;
      const auto onScreen = toScreen.transformRect(mark->label()->getBounds(&stage()));
      EXPECT_GE(onScreen.height, 14 * screen.density) << screen.width << " cell " << i;
      EXPECT_LE(mark->label()->textWidth(), mark->label()->width());
      // Inside its icon's corner.
      const auto inCell = mark->getBounds(cell.get());
      EXPECT_GE(inCell.x, 0);
      EXPECT_LE(inCell.x + inCell.width, CrossPromotionWindow::ICON_WIDTH);
      EXPECT_LE(inCell.y + inCell.height, CrossPromotionWindow::ICON_HEIGHT);
    }
    // The close button stays large enough to hit on the small panel of a landscape phone.
    EXPECT_GE(toScreen.transformRect(window->button()->getBounds(&stage())).width,
              CrossPromotionWindow::MIN_CLOSE_SIZE * screen.density - 1e-6)
        << screen.width;
    stage().removeChild(window.get());
  }
}

}  // namespace
}  // namespace tests::kit::promotion
