#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/geom/Point.h"

namespace runtime::system {

// Turns pointer, touch and key input in stage coordinates into the runtime's events.
// The pointer is the mouse and the primary touch point at once: each press, move and release
// sends the touch event and then the mouse event, as on a phone. Rules:
// - a press goes to the object under the pointer, the release to the object under it then,
//   and a click follows when both are the same object;
// - when the object under the pointer changes: mouseOut to the old (bubbling), rollOut to each
//   object the pointer left (innermost first), rollOver to each it entered (outermost first),
//   mouseOver to the new (bubbling);
// - keys go to the focus, else the stage, then to the application object; the back key left
//   undefended by both (no preventDefault) has its default action.
class InputRouter {
 public:
  using Target = std::shared_ptr<events::EventDispatcher>;

  // What the router needs of the display tree, so that it serves any tree.
  struct Scene {
    // The topmost object taking input under a stage point; the stage where there is none.
    std::function<Target(const geom::Point& stagePoint)> hitTest;
    std::function<geom::Point(events::EventDispatcher& target, const geom::Point& stagePoint)>
        toLocal;
    // The focus, else the stage.
    std::function<Target()> keyTarget;
    // Receives every key event after the display tree (may be empty).
    std::function<Target()> application;
    // The back key's default action (leaving the app), when nobody prevented it.
    std::function<void()> backDefault;
    // Told every new pointer position first (dragged sprites follow it; may be empty).
    std::function<void(const geom::Point& stagePoint)> pointerMoved;
    // True while the program takes no input at all (may be empty): nothing is sent then.
    std::function<bool()> closed;
  };

  static constexpr int MOUSE_TOUCH_POINT = 0;

  explicit InputRouter(Scene scene) : scene_(std::move(scene)) {}

  void pointerDown(const geom::Point& stagePoint);
  void pointerMove(const geom::Point& stagePoint);
  void pointerUp(const geom::Point& stagePoint);
  // The mouse wheel turned at the pointer: mouseWheel (bubbling) to the object under it, with
  // delta in lines, positive away from the user (scrolling up).
  void wheel(const geom::Point& stagePoint, int delta);
  // Re-tests the object under a still pointer (the tree may have changed under it).
  void refresh();
  std::optional<geom::Point> pointer() const { return pointer_; }
  // The object under the pointer, as the last move or refresh found it.
  Target over() const { return over_.lock(); }

  // Further touch points (fingers after the first) send touch events only.
  void touchBegin(int touchPointId, const geom::Point& stagePoint);
  void touchMove(int touchPointId, const geom::Point& stagePoint);
  void touchEnd(int touchPointId, const geom::Point& stagePoint);

  void keyDown(std::uint32_t keyCode, std::uint32_t charCode);
  void keyUp(std::uint32_t keyCode, std::uint32_t charCode);

 private:
  Target hit(const geom::Point& stagePoint) const;
  bool closed() const { return scene_.closed && scene_.closed(); }
  void mouse(const Target& target, const char* type, const geom::Point& stagePoint,
             const Target& related = nullptr, int delta = 0);
  void touch(const Target& target, const char* type, int id, bool primary,
             const geom::Point& stagePoint);
  void touchPoint(const char* type, int id, bool primary, const geom::Point& stagePoint);
  void updateOver(const Target& now, const geom::Point& stagePoint);
  void key(const char* type, std::uint32_t keyCode, std::uint32_t charCode);
  void setPointer(const geom::Point& stagePoint);

  Scene scene_;
  std::optional<geom::Point> pointer_;
  bool buttonDown_ = false;
  std::weak_ptr<events::EventDispatcher> over_;
  std::weak_ptr<events::EventDispatcher> pressed_;
  std::map<int, std::weak_ptr<events::EventDispatcher>> touchesBegun_;
};

}  // namespace runtime::system
