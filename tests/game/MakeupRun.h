#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "game/BlushLook.h"
#include "game/MakeupScreen.h"
#include "game/PaintLook.h"
#include "runtime/render/Image.h"
#include "tests/game/GameRun.h"

namespace tests::game {

// The game played up to the makeup screen with its controls enabled.
class MakeupRun : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    ASSERT_TRUE(
        run("frames 2\nms 1\ntap //start_btn\nuntil /game frame 3 within 1000\nms 2800\n"
            "tap //sbubble/nxtbtn\nms 1550\ntap /game/nxtbtn\n"
            "until /game frame 4 within 1000\nms 1900\ntap //lbtn1\n"
            "until /game frame 5 within 1000\nms 1300"));
  }

  template <class T = ::game::PaintLook>
  std::shared_ptr<T> look(const std::string& name) const {
    return root->named<T>({"doll", name});
  }
  // The stage point of a display object's origin.
  static runtime::geom::Point at(const runtime::display::DisplayObject& object) {
    return object.localToGlobal({0, 0});
  }
  static std::string pos(const runtime::geom::Point& p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + " " +
           std::to_string(static_cast<int>(std::lround(p.y)));
  }
  // Hit piece i of a look, as a stage point.
  runtime::geom::Point piece(const std::string& name, int i) const {
    return at(*look(name)->hitPieces()->getChildAt(i));
  }
  // Opens a category's palette and picks a colour; the brush follows the pointer.
  bool pick(int category, const std::string& item) {
    return run("move 400 20\ntap //facc" + std::to_string(category) + "\nms 1020\ntap //" + item);
  }
  // A stroke with the held brush: pressed at the first point, moved through the others.
  bool stroke(const std::vector<runtime::geom::Point>& points) {
    std::string script = "move " + pos(points[0]) + "\ndown " + pos(points[0]) + "\n";
    for (std::size_t i = 1; i < points.size(); ++i) script += "move " + pos(points[i]) + "\n";
    return run(script + "up " + pos(points.back()));
  }
  // The shown hit pieces of a look.
  std::vector<bool> unpainted(const std::string& name) const {
    std::vector<bool> shown;
    for (const auto& p : look(name)->hitPieces()->children()) shown.push_back(p->visible());
    return shown;
  }
  runtime::render::Image screen() const { return host->player().picture(); }
};

}  // namespace tests::game
