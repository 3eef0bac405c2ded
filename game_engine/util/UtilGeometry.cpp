/*
 * Places display objects, converts points, angles and matrices between their coordinate spaces,
 * and measures their bounds. Conversions go through global space: out of the object's space first,
 * then into the target's. getUpperLeftCorner and getCenter measure in the parent's space, while
 * their Local counterparts use bounds, which stays in the object's own. No state is kept between
 * calls.
 */
#include "game_engine/util/Util.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

// The toolbox's geometry: positions, matrices, bounds and drawn boxes.
namespace game_engine::util {

void Util::setPos(DisplayObject& object, const Point& point) {
  object.setX(point.x);
  object.setY(point.y);
}

void Util::setDiffPos(DisplayObject& object, const Point& offset) {
  object.setX(object.x() + offset.x);
  object.setY(object.y() + offset.y);
}

Util::Point Util::getPos(const DisplayObject& object) { return {object.x(), object.y()}; }

void Util::setRot(DisplayObject& object, double degrees) {
  // Flooring brings negative angles into the range from 0 up to 360 as well: -90 becomes -90 + 360
  // = 270, and 360 becomes 0.
  object.setRotation(degrees - 360 * std::floor(degrees / 360));
}

void Util::copyInfo(DisplayObject& target, const DisplayObject& source) {
  // These values are relative to the parent, so the target lands on the source only if their
  // parents' spaces agree.
  setPos(target, getPos(source));
  target.setScaleX(source.scaleX());
  target.setScaleY(source.scaleY());
  target.setRotation(source.rotation());
}

void Util::rotateXY(std::array<double, 2>& pair, double radians) {
  // Both values are read before the pair is written, since the second result still needs the old
  // x. A quarter turn takes {1, 0} to about {0, 1}.
  const double x = pair[0], y = pair[1];
  pair[0] = x * std::cos(radians) - y * std::sin(radians);
  pair[1] = x * std::sin(radians) + y * std::cos(radians);
}

Util::Matrix Util::localizeMatrix(const DisplayObject& target, const DisplayObject& object) {
  return object.concatenatedMatrix() * target.concatenatedMatrix().inverted();
}

Util::Point Util::localizePoint(const DisplayObject& target, const DisplayObject& object,
                                const Point& point) {
  return target.globalToLocal(object.localToGlobal(point));
}

double Util::globalRotation(const DisplayObject& object) {
  double rotation = 0;
  // The sum includes the object's own rotation and isn't wrapped, so it can go past 360.
  for (const DisplayObject* at = &object; at; at = at->parent()) rotation += at->rotation();
  return rotation;
}

double Util::localizeRotation(const DisplayObject& target, const DisplayObject& object,
                              double angle) {
  // An angle of 10 in an object turned 30 globally becomes 10 + 30 - 45 = -5 in a target turned
  // 45.
  return angle + globalRotation(object) - globalRotation(target);
}

Util::Rectangle Util::bounds(const DisplayObject& object, bool) {
  return object.getBounds(&object);
}

Util::Point Util::getUpperLeftCorner(const DisplayObject& object) {
  // An object without a parent is measured in its own space instead.
  const Rectangle box = object.getBounds(object.parent() ? object.parent() : &object);
  return {box.x, box.y};
}

Util::Point Util::getLocalUpperLeftCorner(const DisplayObject& object) {
  const Rectangle box = bounds(object);
  return {box.x, box.y};
}

Util::Point Util::getCenter(const DisplayObject& object) {
  const Rectangle box = object.getBounds(object.parent() ? object.parent() : &object);
  return {box.x + box.width / 2, box.y + box.height / 2};
}

Util::Point Util::getLocalCenter(const DisplayObject& object) {
  const Rectangle box = bounds(object);
  return {box.x + box.width / 2, box.y + box.height / 2};
}

Util::Point Util::getGlobalPoint(const DisplayObject& object, const Point& point) {
  return object.localToGlobal(point);
}

Util::Point Util::getGlobalCenter(const DisplayObject& object) {
  return object.localToGlobal(getLocalCenter(object));
}

double Util::getDistance(const Point& p, const Point& q) {
  return std::hypot(p.x - q.x, p.y - q.y);
}

Util::Rectangle Util::globalRectToLocalRect(const DisplayObject& clip, const Rectangle& rectangle) {
  // Just the corner is converted; width and height are passed on as given. The result counts from
  // the clip's upper left corner: a corner at 5 with bounds starting at -10 gives 15.
  const Point corner = clip.globalToLocal({rectangle.x, rectangle.y});
  const Point local = getLocalUpperLeftCorner(clip);
  return {corner.x - local.x, corner.y - local.y, rectangle.width, rectangle.height};
}

Util::Point Util::getMouseStage(const DisplayObject& clip) {
  if (const auto* stage = clip.stage()) return stage->pointer();
  return clip.localToGlobal({clip.mouseX(), clip.mouseY()});
}

void Util::applyBoundingBox(runtime::display::Sprite& clip, double alpha, std::uint32_t colour) {
  // The box is measured before the shape becomes a child, so the shape can't affect it. A further
  // call adds another shape.
  const Rectangle box = bounds(clip);
  auto shape = std::make_shared<runtime::display::Shape>();
  shape->graphics().beginFill(colour, alpha);
  shape->graphics().drawRect(box.x, box.y, box.width, box.height);
  shape->graphics().endFill();
  clip.addChild(shape);
}

std::shared_ptr<runtime::display::Bitmap> Util::createBitmapClone(const DisplayObject& object,
                                                                  const Point& position,
                                                                  bool keepPosition, bool mirror) {
  const Rectangle box = object.getBounds(&getRoot(const_cast<DisplayObject&>(object)));
  // Rounding up keeps a partly covered last pixel, so 10.2 gives 11, and an object without extent
  // still gets a picture of one pixel.
  const int width = std::max(1, static_cast<int>(std::ceil(box.width)));
  const int height = std::max(1, static_cast<int>(std::ceil(box.height)));
  Matrix placement = object.concatenatedMatrix();
  // Moves the upper left corner of the bounds to pixel 0, 0, where the picture begins.
  placement.translate(-box.x, -box.y);
  // Flips x and shifts it back into the picture: with a width of 40, x = 10 goes to 30. This
  // relies on the corner already being at 0.
  if (mirror) placement.concat({-1, 0, 0, 1, box.width, 0});
  auto picture = std::make_shared<runtime::display::BitmapData>(width, height, true, 0);
  picture->draw(object, placement, true);
  auto clone = std::make_shared<runtime::display::Bitmap>(picture, true);
  clone->setScaleX(CLONE_SCALE);
  clone->setScaleY(CLONE_SCALE);
  // With keepPosition the position is the clone's upper left corner; otherwise it is the centre,
  // so half the scaled size is taken off.
  if (keepPosition) {
    setPos(*clone, position);
  } else {
    setPos(*clone, {position.x - width * CLONE_SCALE / 2, position.y - height * CLONE_SCALE / 2});
  }
  return clone;
}

}  // namespace game_engine::util
