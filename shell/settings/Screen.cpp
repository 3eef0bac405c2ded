/*
 * Measures the stage once, stretches the design area to the screen's shape and works out the
 * rectangles and factors that relate the two. initialize() fills the shared static fields, and
 * fit() does the geometry for it and for fitBackground(). fitBackground() reads the screen size
 * and n2aScaleFactor, so it must come after initialize(): until then the factor is NaN.
 */
#include "shell/settings/Screen.h"

#include <algorithm>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Stage.h"

namespace shell::settings {

using runtime::display::Stage;
using runtime::geom::Rectangle;

void Screen::initialize(Stage& stage, bool fullscreen, bool fitLargeArea) {
  if (initialised) return;
  initialised = true;
  fitLarge = fitLargeArea;

  // Each mode is set before its size is read, since the reported size depends on the mode in
  // force; NO_SCALE comes last because it is the one to stay.
  stage.setScaleMode(Stage::EXACT_FIT);
  exactWidth = stage.stageWidth();
  exactHeight = stage.stageHeight();
  stage.setScaleMode(Stage::NO_BORDER);
  nbWidth = stage.stageWidth();
  nbHeight = stage.stageHeight();
  stage.setScaleMode(Stage::SHOW_ALL);
  saWidth = stage.stageWidth();
  saHeight = stage.stageHeight();

  stage.setScaleMode(Stage::NO_SCALE);
  stage.setAlign("TL");
  STAGE_WIDTH = stage.stageWidth();
  STAGE_HEIGHT = stage.stageHeight();
  if (fullscreen) {
    STAGE_WIDTH = stage.fullScreenWidth();
    STAGE_HEIGHT = stage.fullScreenHeight();
  }

  double screenShape = static_cast<double>(STAGE_WIDTH) / STAGE_HEIGHT;
  double designShape = static_cast<double>(designW) / designH;
  bool widerThanDesign = screenShape > designShape;
  // fitLarge shrinks the design area to the screen's shape, otherwise it grows to it.
  if (widerThanDesign != fitLarge) {
    // With fitLarge, a 720 x 1280 screen (0.5625 against the design's 0.6) gives 800 * 720 / 1280
    // = 450; without it the height grows to 853 instead.
    designW = static_cast<int>(static_cast<double>(designH) * STAGE_WIDTH / STAGE_HEIGHT);
  } else {
    designH = static_cast<int>(static_cast<double>(designW) * STAGE_HEIGHT / STAGE_WIDTH);
  }
  H_QUOTA = designH;

  Rectangle design{0, 0, static_cast<double>(designW), static_cast<double>(designH)};
  Rectangle screen{0, 0, static_cast<double>(STAGE_WIDTH), static_cast<double>(STAGE_HEIGHT)};
  showAllPort = fit(design, screen, false);
  noBorderPort = fit(design, screen, true);
  // The two shapes now differ only by the fraction cut off above, so this factor is 1 or slightly
  // more.
  n2aScaleFactor = noBorderPort->width / showAllPort->width;
  a2nScaleFactor = 1 / n2aScaleFactor;
  aspectRatio = static_cast<double>(stage.fullScreenWidth()) / stage.fullScreenHeight();
}

void Screen::fitBackground(runtime::display::DisplayObject& bg, double scaleFactor, double rootX,
                           double rootY, bool isScroll) {
  Rectangle box{0, 0, STAGE_WIDTH / scaleFactor * n2aScaleFactor,
                STAGE_HEIGHT / scaleFactor * n2aScaleFactor};
  Rectangle fitted = fit(bg.getBounds(&bg), box, true);
  bg.setX(-rootX * n2aScaleFactor);
  bg.setY(-rootY * n2aScaleFactor);
  bg.setWidth(fitted.width);
  bg.setHeight(fitted.height);
  // Replaces the offset taken from rootY; a 480 x 800 screen is exactly 0.6 and keeps that offset.
  if (!isScroll && static_cast<double>(STAGE_WIDTH) / STAGE_HEIGHT > 0.6) bg.setY(-80);
}

// 480 x 800 into 720 x 1280 has the scales 1.5 and 1.6: the smaller gives 720 x 1200 at y 40, the
// larger 768 x 1280 at x -24.
Rectangle Screen::fit(const Rectangle& rectangle, const Rectangle& into, bool noBorder) {
  double scaleX = into.width / rectangle.width;
  double scaleY = into.height / rectangle.height;
  double scale = noBorder ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
  double width = rectangle.width * scale;
  double height = rectangle.height * scale;
  return {into.x + (into.width - width) / 2, into.y + (into.height - height) / 2, width, height};
}

void Screen::reset() {
  // initialize() stretches these two in place, so a new measurement has to start from the
  // unstretched size.
  designW = 480;
  designH = 800;
  STAGE_WIDTH = STAGE_HEIGHT = 1;
  exactWidth = exactHeight = nbWidth = nbHeight = saWidth = saHeight = 1;
  H_QUOTA = 0;
  showAllPort.reset();
  noBorderPort.reset();
  n2aScaleFactor = a2nScaleFactor = std::numeric_limits<double>::quiet_NaN();
  fitLarge = true;
  aspectRatio = 0.5625;
  initialised = false;
}

}  // namespace shell::settings
