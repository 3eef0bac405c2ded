/*
 * Moves, finds, measures and copies display objects, and supplies the angle, time, random, list
 * and dispatch helpers around that work. Tree edits depend on order: relocate reads its matrix
 * before it detaches the object, while insertBeside reads its index after. Recursive searches by
 * name or type first gather all descendants and then filter them. Dispatch rests on Class, where
 * the first class that accepts a value picks the function to call. The state kept between calls is
 * one random generator and a table of the frame listeners that stopInvisibleEnterFrame adds and
 * resumeInvisibleEnterFrame takes off.
 */
#include "game_engine/util/Util.h"

#include <chrono>
#include <map>
#include <random>
#include <thread>
#include <unordered_set>

#include "game_engine/util/ClassName.h"
#include "resources/Console.h"
#include "resources/StringUtil.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/module/ClassRegistry.h"
#include "runtime/system/DateFormatter.h"
#include "runtime/system/FrameLoop.h"

namespace game_engine::util {

namespace {

using runtime::display::MovieClip;

// One generator serves all the random helpers; it is seeded from random_device on the first draw.
std::mt19937_64& randomEngine() {
  static std::mt19937_64 engine(std::random_device{}());
  return engine;
}

std::string twoDigits(std::int64_t value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

std::int64_t seconds(double ms) { return static_cast<std::int64_t>(std::floor(ms / 1000)) % 60; }
// Minutes wrap at 100 to stay within two digits, and there is no carry into hours: 6,000,000 ms
// gives 0 again.
std::int64_t minutes(double ms) { return static_cast<std::int64_t>(std::floor(ms / 60000)) % 100; }
// The part of the current second in sixtieths, 0 to 59: 1500 ms leaves 500, and 500 * 60 / 1000 is
// 30.
std::int64_t sixtieths(double ms) {
  return static_cast<std::int64_t>(std::floor(std::fmod(ms, 1000) * 60 / 1000));
}

// The listeners of stopInvisibleEnterFrame by object, to take them off again.
std::map<const runtime::display::DisplayObject*, runtime::events::ListenerRef>&
invisibleEnterFrameStops() {
  // The key is a bare address that does not own the object; an entry stays until
  // resumeInvisibleEnterFrame erases it.
  static std::map<const runtime::display::DisplayObject*, runtime::events::ListenerRef> stops;
  return stops;
}

// Goes through the child clips of both trees side by side, by index.
void walkClips(const runtime::display::DisplayObject& source, runtime::display::DisplayObject& copy,
               const std::function<void(const MovieClip&, MovieClip&)>& visit) {
  const auto* from = dynamic_cast<const runtime::display::DisplayObjectContainer*>(&source);
  auto* to = dynamic_cast<runtime::display::DisplayObjectContainer*>(&copy);
  if (!from || !to) return;
  // The shorter child list sets the limit, so trees of different shape are walked only as far as
  // both reach.
  const int count = std::min(from->numChildren(), to->numChildren());
  for (int i = 0; i < count; ++i) {
    const auto* sourceClip = dynamic_cast<const MovieClip*>(from->getChildAt(i).get());
    // Held as a shared pointer, so the child outlives the visit even if the visit changes the
    // copy's child list.
    const std::shared_ptr<runtime::display::DisplayObject> copyChild = to->getChildAt(i);
    auto* copyClip = dynamic_cast<MovieClip*>(copyChild.get());
    // A pair that is not two clips is passed over with everything below it, so clips inside a
    // plain container are not reached.
    if (!sourceClip || !copyClip) continue;
    // The visit comes before the descent, so that the walk below sees whatever children the clip
    // has after it.
    visit(*sourceClip, *copyClip);
    walkClips(*sourceClip, *copyClip, visit);
  }
}

}  // namespace

// Display tree.

void Util::remove(DisplayObject& object) {
  if (Container* parent = object.parent()) parent->removeChild(&object);
}

void Util::replace(DisplayObject& old, const Object& replacement) {
  Container* parent = old.parent();
  if (!parent) return;
  // Kept alive while it leaves.
  const Object kept = old.sharedFromThis();
  // The replacement takes the old object's index and pushes it up by one; removing the old one
  // then closes the gap. Position and scale are not carried over.
  parent->addChildAt(replacement, parent->getChildIndex(&old));
  parent->removeChild(&old);
}

void Util::removeChildren(Container& container) { container.removeChildren(); }

void Util::addChildAtPos(Container& parent, const Object& child, const Point& point, int index) {
  setPos(*child, point);
  // A negative index, the default, means on top of all the other children.
  if (index < 0) {
    parent.addChild(child);
  } else {
    parent.addChildAt(child, index);
  }
}

void Util::addChildAtPosOf(Container& parent, const Object& child, const DisplayObject& reference,
                           int index, const std::optional<Point>& point) {
  addChildAtPos(parent, child, localizePoint(parent, reference, point.value_or(Point{})), index);
}

void Util::insertBeside(const Object& object, const DisplayObject& reference, int offset,
                        bool copyPosition) {
  Container* parent = reference.parent();
  if (!parent || object.get() == &reference) return;
  // Detached first because leaving the same parent shifts the indexes. To put A above C in [A, B,
  // C], C is at 1 once A is gone, so A goes in at 2 and the result is [B, C, A].
  if (object->parent() == parent) parent->removeChild(object.get());
  parent->addChildAt(object, parent->getChildIndex(&reference) + offset);
  // The coordinates can be copied as they are because both objects now share a parent.
  if (copyPosition) setPos(*object, getPos(reference));
}

void Util::addChildUnder(const Object& object, const DisplayObject& reference, bool copyPosition) {
  // Offset 0 takes the reference's own index and pushes the reference up, which leaves the object
  // directly below it.
  insertBeside(object, reference, 0, copyPosition);
}

void Util::addChildAbove(const Object& object, const DisplayObject& reference, bool copyPosition) {
  insertBeside(object, reference, 1, copyPosition);
}

void Util::addChildUnderNested(const Object& object, const DisplayObject& deep,
                               const Container& container, bool copyPosition) {
  // Nothing happens when the deep object is not inside the container, or is the container itself.
  if (const Object reference = findChildContaining(container, deep)) {
    addChildUnder(object, *reference, copyPosition);
  }
}

void Util::addChildAboveNested(const Object& object, const DisplayObject& deep,
                               const Container& container, bool copyPosition) {
  if (const Object reference = findChildContaining(container, deep)) {
    addChildAbove(object, *reference, copyPosition);
  }
}

void Util::relocate(const Object& object, Container& newParent, int index,
                    const std::function<void()>& before) {
  // The same placement under the new parent; with bitmap caching the origin is converted the
  // same way, so one matrix serves both cases.
  const Matrix placement = localizeMatrix(newParent, *object);
  // The placement had to be computed before this, since it depends on the ancestors the object
  // loses here. With plain shifts, an object at (100, 50) on screen and a new parent at (30, 20)
  // give a placement of (70, 30), which looks the same once added.
  remove(*object);
  object->setTransformMatrix(placement);
  // At this point the object has no parent but already carries its new matrix.
  if (before) before();
  if (index < 0) {
    newParent.addChild(object);
  } else {
    newParent.addChildAt(object, index);
  }
}

Util::Object Util::findChildContaining(const Container& container, const DisplayObject& object) {
  // Climbs from the object until the next step up would be the container, so the result is a
  // direct child and its index in the container can be used.
  for (const DisplayObject* at = &object; at; at = at->parent()) {
    if (at->parent() == &container) return const_cast<DisplayObject*>(at)->sharedFromThis();
  }
  return nullptr;
}

Util::Container* Util::getAncestorByName(const DisplayObject& object, std::string_view name,
                                         bool partial) {
  // Starts at the parent, so the object's own name is never tested.
  for (Container* at = object.parent(); at; at = at->parent()) {
    if (at->name() == name || (partial && at->name().find(name) != std::string::npos)) return at;
  }
  return nullptr;
}

Util::Objects Util::getChildrenByName(const Container& container, std::string_view text) {
  Objects found;
  for (const Object& child : container.children()) {
    // An empty text is contained in every name and so selects all the children.
    if (child->name().find(text) != std::string::npos) found.push_back(child);
  }
  return found;
}

Util::Objects Util::descendants(const Container& container) {
  Objects all;
  for (const Object& child : container.children()) {
    if (const auto* inner = dynamic_cast<const Container*>(child.get())) {
      // Descendants go in ahead of their container, which gives the order promised by the searches
      // that filter this list.
      const Objects below = descendants(*inner);
      all.insert(all.end(), below.begin(), below.end());
    }
    all.push_back(child);
  }
  return all;
}

Util::Objects Util::getChildrenByNameRec(const Container& container, std::string_view name,
                                         bool partial) {
  Objects found;
  for (const Object& object : descendants(container)) {
    if (object->name() == name || (partial && object->name().find(name) != std::string::npos)) {
      found.push_back(object);
    }
  }
  return found;
}

// Walks one step per name. For "/a//b/../c" it starts at the root, enters a, skips the empty step,
// enters b, returns to a and enters c. An empty path gives the start itself and "/" alone gives
// the root.
Util::DisplayObject* Util::getDisplayObjectByPath(DisplayObject& start, std::string_view path,
                                                  DisplayObject* root) {
  DisplayObject* at = &start;
  if (path.starts_with('/')) {
    at = root ? root : &getRoot(start);
    path.remove_prefix(1);
  }
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // Going above the topmost object gives null, which ends the loop and becomes the result.
      at = at->parent();
      continue;
    }
    const auto* container = dynamic_cast<Container*>(at);
    // A step into something that is not a container fails in the same way as an unknown name.
    at = container ? container->getChildByName(step).get() : nullptr;
  }
  return at;
}

Util::Objects Util::objectsUnderPoint(const Container& container, const Point& stagePoint) {
  Objects under;
  // A std::function rather than a plain lambda, so that the body can call itself by name.
  const std::function<void(const Container&)> collect = [&](const Container& node) {
    for (const Object& child : node.children()) {
      // A hidden container hides its whole subtree, so nothing below it is looked at.
      if (!child->visible()) continue;
      if (const auto* inner = dynamic_cast<const Container*>(child.get())) {
        // A container's own drawing lies under its children.
        if (inner->contentBounds() && inner->hitContent(inner->globalToLocal(stagePoint))) {
          under.push_back(child);
        }
        collect(*inner);
      } else if (child->hitTestPoint(stagePoint.x, stagePoint.y, true)) {
        under.push_back(child);
      }
    }
  };
  collect(container);
  // The walk collects from bottom to top, in child order; callers want the topmost first.
  std::reverse(under.begin(), under.end());
  return under;
}

Util::DisplayObject& Util::getRoot(DisplayObject& object) {
  DisplayObject* at = &object;
  while (at->parent()) at = at->parent();
  return *at;
}

// Geometry.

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
  // Rounding down, unlike fmod, also brings negative angles into range: -90 has floor(-0.25) = -1
  // and becomes 270, and 725 becomes 5.
  object.setRotation(degrees - 360 * std::floor(degrees / 360));
}

void Util::copyInfo(DisplayObject& target, const DisplayObject& source) {
  setPos(target, getPos(source));
  target.setScaleX(source.scaleX());
  target.setScaleY(source.scaleY());
  target.setRotation(source.rotation());
}

void Util::rotateXY(std::array<double, 2>& pair, double radians) {
  // Both results need the old x and y, so they are saved before the first write. The pair (1, 0)
  // turned by half of pi becomes (0, 1), up to rounding.
  const double x = pair[0], y = pair[1];
  pair[0] = x * std::cos(radians) - y * std::sin(radians);
  pair[1] = x * std::sin(radians) + y * std::cos(radians);
}

Util::Matrix Util::localizeMatrix(const DisplayObject& target, const DisplayObject& object) {
  // Chains the object's full transform with the way back into the target's space, so the result
  // places the object inside the target as it appears now.
  return object.concatenatedMatrix() * target.concatenatedMatrix().inverted();
}

Util::Point Util::localizePoint(const DisplayObject& target, const DisplayObject& object,
                                const Point& point) {
  return target.globalToLocal(object.localToGlobal(point));
}

double Util::globalRotation(const DisplayObject& object) {
  double rotation = 0;
  // A plain sum up to the topmost ancestor, not brought back into one turn: 350 inside a parent at
  // 20 gives 370.
  for (const DisplayObject* at = &object; at; at = at->parent()) rotation += at->rotation();
  return rotation;
}

double Util::localizeRotation(const DisplayObject& target, const DisplayObject& object,
                              double angle) {
  // An object at 40 overall, seen from a target at 15 overall, has the angle 25 there.
  return angle + globalRotation(object) - globalRotation(target);
}

Util::Rectangle Util::bounds(const DisplayObject& object, bool) {
  return object.getBounds(&object);
}

Util::Point Util::getUpperLeftCorner(const DisplayObject& object) {
  // Measured in the parent's space, where x and y live too; an object without a parent is measured
  // in its own.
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
  // localToGlobal expects the object's own coordinates, so the local centre is needed here, not
  // getCenter, which is in the parent's space.
  return object.localToGlobal(getLocalCenter(object));
}

double Util::getDistance(const Point& p, const Point& q) {
  return std::hypot(p.x - q.x, p.y - q.y);
}

Util::Rectangle Util::globalRectToLocalRect(const DisplayObject& clip, const Rectangle& rectangle) {
  const Point corner = clip.globalToLocal({rectangle.x, rectangle.y});
  // The result is relative to the corner of the clip's content, not to its origin. For an unscaled
  // clip at (100, 100) whose content starts at (-10, -10), a corner at (120, 130) becomes (20, 30)
  // and then (30, 40). Width and height pass through unchanged.
  const Point local = getLocalUpperLeftCorner(clip);
  return {corner.x - local.x, corner.y - local.y, rectangle.width, rectangle.height};
}

Util::Point Util::getMouseStage(const DisplayObject& clip) {
  // Off the stage there is no pointer to ask, so the clip's own mouse coordinates are converted
  // instead.
  if (const auto* stage = clip.stage()) return stage->pointer();
  return clip.localToGlobal({clip.mouseX(), clip.mouseY()});
}

void Util::applyBoundingBox(runtime::display::Sprite& clip, double alpha, std::uint32_t colour) {
  // Measured before the shape joins the clip, so the rectangle covers the content as it was. With
  // the default alpha of 0 it is drawn but not visible.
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
  // Rounded up so that a partly covered last pixel is kept, 40.2 becoming 41, and at least 1 so
  // that an object without extent still gets a picture.
  const int width = std::max(1, static_cast<int>(std::ceil(box.width)));
  const int height = std::max(1, static_cast<int>(std::ceil(box.height)));
  Matrix placement = object.concatenatedMatrix();
  // Moves the corner of the object's box to the picture's (0, 0); without this, anything outside
  // the picture's area would be cut off.
  placement.translate(-box.x, -box.y);
  // Negating x alone would push the drawing left of the picture, so it is shifted back by the box
  // width: x becomes width - x.
  if (mirror) placement.concat({-1, 0, 0, 1, box.width, 0});
  auto picture = std::make_shared<runtime::display::BitmapData>(width, height, true, 0);
  picture->draw(object, placement, true);
  auto clone = std::make_shared<runtime::display::Bitmap>(picture, true);
  clone->setScaleX(CLONE_SCALE);
  clone->setScaleY(CLONE_SCALE);
  if (keepPosition) {
    setPos(*clone, position);
  } else {
    // Half of the enlarged size is taken off to centre the clone. A picture 100 wide is shown
    // 128.4 wide, so at position 200 its left edge lies at 135.8.
    setPos(*clone, {position.x - width * CLONE_SCALE / 2, position.y - height * CLONE_SCALE / 2});
  }
  return clone;
}

// Angles and easing.

int Util::sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

double Util::clamp(double x, double low, double high) { return std::min(std::max(x, low), high); }

// Gives an angle equivalent to the target but expressed near the current one, so that turning
// towards it takes the short way. From 350 to 10 the first value is 10, which is 340 away, so 360
// is added and the result is 370, a turn of 20. A difference of exactly 180 is left alone.
double Util::findBetterAngleTarget(double current, double target) {
  // fmod keeps the sign of its left operand.
  double better = std::fmod(target, 360) + current - std::fmod(current, 360);
  if (better - current > 180) {
    better -= 360;
  } else if (current - better > 180) {
    better += 360;
  }
  return better;
}

double Util::incrementAngleToTarget(double current, double target, double step) {
  const double better = findBetterAngleTarget(current, target);
  // The min and max stop the turn at the target. From 350 towards 10 in steps of 15 the angle goes
  // to 365, then to 370 and stays there. The step must not be negative, since the direction comes
  // from the comparison.
  return current < better ? std::min(current + step, better) : std::max(current - step, better);
}

// The easing functions give b at t = 0 and b + c at t = d, up to rounding. They do not limit t,
// and d must not be 0.
double Util::linearEase(double t, double b, double c, double d) { return b + c * t / d; }

double Util::sinEaseIn(double t, double b, double c, double d) {
  // Starts slowly: halfway through the time only about 0.29 of the change is done, against about
  // 0.71 for sinEaseOut and exactly half for sinEaseInOut.
  return -c * std::cos(t / d * std::numbers::pi / 2) + c + b;
}

double Util::sinEaseOut(double t, double b, double c, double d) {
  return c * std::sin(t / d * std::numbers::pi / 2) + b;
}

double Util::sinEaseInOut(double t, double b, double c, double d) {
  return -c / 2 * (std::cos(std::numbers::pi * t / d) - 1) + b;
}

// Time and text.

std::string Util::timeToString(double ms) {
  // Whole minutes are dropped here: 75,500 ms gives "15:30", while timeToString2 gives "01:15" and
  // timeToString3 "01:15:30".
  return twoDigits(seconds(ms)) + ":" + twoDigits(sixtieths(ms));
}

std::string Util::timeToString2(double ms) {
  return twoDigits(minutes(ms)) + ":" + twoDigits(seconds(ms));
}

std::string Util::timeToString3(double ms) {
  return twoDigits(minutes(ms)) + ":" + twoDigits(seconds(ms)) + ":" + twoDigits(sixtieths(ms));
}

std::string Util::stripSpaces(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (!resources::StringUtil::isWhitespace(c)) kept += c;
  }
  return kept;
}

void Util::sleep(double ms) {
  // Without a frame loop there is no runtime clock to measure by, so the thread sleeps in real
  // time.
  if (!runtime::system::FrameLoop::hasCurrent()) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
    return;
  }
  runtime::system::Clock& clock = runtime::system::FrameLoop::current().clock();
  // A manual clock does not move by itself, so the waiting loop below would never end; it is
  // advanced instead, and only for positive times.
  if (clock.isManual()) {
    // Nothing else runs meanwhile; the time has passed when the wait ends.
    if (ms > 0) clock.advanceMs(ms);
    return;
  }
  // Polls the runtime's clock, giving up the processor between looks, so the calling thread is
  // blocked until the time has passed.
  const double start = clock.nowMs();
  while (clock.nowMs() - start < ms) std::this_thread::yield();
}

// Random.

double Util::randomRange(double a, double b) {
  // The factor lies in [0, 1), so a can be drawn while b is reached at most by rounding. Swapped
  // bounds work too, counting down from a.
  return a + (b - a) * std::uniform_real_distribution<double>(0, 1)(randomEngine());
}

std::int64_t Util::randomRangeInt(std::int64_t a, std::int64_t b) {
  // The added 1 gives b the same share as the others: for 1 to 6 the draw is from [1, 7) and is
  // then rounded down. a must not be above b.
  const auto drawn = static_cast<std::int64_t>(
      std::floor(randomRange(static_cast<double>(a), static_cast<double>(b) + 1)));
  // Rounding of very wide ranges could reach b + 1.
  return std::min(drawn, b);
}

std::size_t Util::randomIndex(std::size_t size) {
  // The size must not be 0, because size - 1 would wrap around; the callers in the header return
  // early for empty lists.
  return std::uniform_int_distribution<std::size_t>(0, size - 1)(randomEngine());
}

std::optional<std::vector<std::int64_t>> Util::getNDistinctRandomFromIntRange(std::int64_t low,
                                                                              std::int64_t high,
                                                                              std::size_t n) {
  // An empty range still satisfies a request for nothing. getNDistinctRandomFromArray relies on
  // this for an empty list, where it passes 0 and -1.
  if (high < low) {
    if (n == 0) return std::vector<std::int64_t>();
    return std::nullopt;
  }
  // Subtracted as unsigned so that even the full 64-bit range does not overflow. The span is one
  // less than the count, hence the comparison with n - 1: [3, 5] has span 2, which allows n = 3
  // but not 4.
  const auto span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  if (n > 0 && span < n - 1) return std::nullopt;
  std::vector<std::int64_t> drawn;
  // Above this limit fewer than half of the integers are ever taken, so a redraw in the loop below
  // is needed less than once per value on average. Below it, listing the range is cheap.
  if (span <= 2 * static_cast<std::uint64_t>(n)) {
    // A small range: draw from the integers left.
    std::vector<std::int64_t> left = getRangeInt(low, high);
    while (drawn.size() < n) drawn.push_back(*popRandomFromArray(left));
    return drawn;
  }
  // A wide range: a draw that repeats is drawn again, which keeps each uniform over those left.
  std::unordered_set<std::int64_t> seen;
  while (drawn.size() < n) {
    const std::int64_t value = randomRangeInt(low, high);
    // insert reports whether the value is new, so a repeated one is dropped and the loop goes
    // round again.
    if (seen.insert(value).second) drawn.push_back(value);
  }
  return drawn;
}

// Lists and maps.

std::vector<std::int64_t> Util::getRangeInt(std::int64_t a, std::int64_t b) {
  std::vector<std::int64_t> range;
  for (std::int64_t i = a; i <= b; ++i) {
    range.push_back(i);
    // Leaves before the increment, which would overflow when b is the largest 64-bit integer.
    if (i == b) break;
  }
  return range;
}

std::optional<std::vector<double>> Util::getEquidistantValues(double a, double b, std::size_t n) {
  if (a > b) return std::nullopt;
  std::vector<double> values;
  if (n == 0) return values;
  // Handled apart because the code below would give b as the only value.
  if (n == 1) return std::vector<double>{a};
  for (std::size_t k = 0; k + 1 < n; ++k) {
    values.push_back(a + static_cast<double>(k) * (b - a) / static_cast<double>(n - 1));
  }
  // Added as it is rather than computed, so rounding cannot miss b. From 0 to 10 with n = 5 the
  // loop gives 0, 2.5, 5 and 7.5, and this adds 10.
  values.push_back(b);
  return values;
}

// Only texts and lists are examined, so a map counts as empty whatever it holds; dictionaryIsEmpty
// is the test for maps.
bool Util::isEmpty(const Value& value) {
  if (value.isText()) return value.asText().empty();
  if (value.isList()) return value.asList()->empty();
  // None, and everything without a length.
  return true;
}

std::int64_t Util::getObjectColLength(const Value& value) {
  // Only none gives -1; texts, numbers and other values that are neither list nor map give 0.
  if (value.isNone()) return -1;
  if (value.isList()) return static_cast<std::int64_t>(value.asList()->size());
  if (value.isMap()) return static_cast<std::int64_t>(value.asMap()->size());
  return 0;
}

void Util::mergeObjects(Value::Map& target, const Value::Map& source) {
  // On a shared key the source's value wins; keys found only in the target stay.
  for (const auto& [key, value] : source) target.insert_or_assign(key, value);
}

bool Util::dictionaryIsEmpty(const Value::Map& map) { return map.empty(); }

// Types and dispatch.

int Util::checkType(const Value& value, const std::vector<Class>& classes) {
  // The first match wins, so a derived class must come before its base in the list or it is never
  // chosen.
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (classes[i].isInstance(value)) return static_cast<int>(i);
  }
  return -1;
}

void Util::applyFunc(const Value& value, const std::vector<Class>& classes,
                     const std::vector<Value>& functions, const Value& extra) {
  const int index = checkType(value, classes);
  // A list matched by one of the classes is passed whole to its function. It is opened only if no
  // class matches or the matching index has no function.
  if (index >= 0 && static_cast<std::size_t>(index) < functions.size() &&
      functions[static_cast<std::size_t>(index)].isFunction()) {
    const std::size_t i = static_cast<std::size_t>(index);
    // With extra [[1, 2], 5], class 0 gets [1, 2] and is called with (value, 1, 2), and class 1
    // with (value, 5). Class 2 has no entry, so it gets the whole list, spread as (value, [1, 2],
    // 5).
    const Value argument =
        extra.isList() && extra.asList()->size() > i ? (*extra.asList())[i] : extra;
    std::vector<Value> arguments{value};
    if (argument.isList()) {
      arguments.insert(arguments.end(), argument.asList()->begin(), argument.asList()->end());
    } else if (argument.truthy()) {
      arguments.push_back(argument);
    }
    functions[i].call(arguments);
    return;
  }
  if (!value.isList()) return;
  // A copy: a function may change the list.
  const Value::List elements = *value.asList();
  // The extra goes down unchanged, since its entries are chosen by class index and not by an
  // element's place in the list.
  for (const Value& element : elements) applyFunc(element, classes, functions, extra);
}

Class Util::getClass(const Value& value) {
  if (value.isObject()) {
    const runtime::value::Object& object = *value.asObject();
    // Preferred because a class made with of<T>() may carry a factory, which the one built below
    // lacks.
    if (auto known = Class::known(typeid(object))) return *known;
    const std::type_info& type = typeid(object);
    // This test accepts exactly the same type, while a class from of<T>() also accepts derived
    // ones. Capturing the type by reference is valid because type_info objects last until the
    // program ends.
    return Class(ClassName::of(type), [&type](const Value& other) {
      if (!other.isObject()) return false;
      const runtime::value::Object& held = *other.asObject();
      return typeid(held) == type;
    });
  }
  for (Class plain : {Class::text(), Class::number(), Class::boolean(), Class::list(), Class::map(),
                      Class::function()}) {
    if (plain.isInstance(value)) return plain;
  }
  return Class("null", [](const Value& other) { return other.isNone(); });
}

// Makes a new instance rather than a copy of the value. The plain kinds have no factory, so for
// them the result is none.
Util::Value Util::sameInstance(const Value& value) { return getClass(value).create(); }

Util::Value Util::creatObjectByClassName(const std::string& name) {
  // A known class without a factory gives none here, and the registry is not asked.
  if (auto known = Class::known(name)) return known->create();
  runtime::module::ClassRegistry& registry = runtime::module::ClassRegistry::instance();
  if (!registry.contains(name)) return Value();
  return Value(registry.create(name, nullptr, nullptr));
}

bool Util::clone(const DisplayObject& source, DisplayObject& copy) {
  // Compares the actual types, not the declared ones. The walk starts with the children, so the
  // frame of the copy itself is left as it is.
  if (typeid(source) != typeid(copy)) return false;
  walkClips(source, copy,
            [](const MovieClip& from, MovieClip& to) { to.gotoAndStop(from.currentFrame()); });
  return true;
}

bool Util::copyVisibilities(const DisplayObject& source, DisplayObject& copy) {
  if (typeid(source) != typeid(copy)) return false;
  walkClips(source, copy,
            [](const MovieClip& from, MovieClip& to) { to.setVisible(from.visible()); });
  return true;
}

// Events and tracing.

void Util::killEvent(runtime::events::Event& event) { event.stopImmediatePropagation(); }

runtime::events::ListenerRef Util::addWeakEventListener(
    runtime::events::EventDispatcher& source, std::string_view type,
    runtime::events::Listener::Handler listener) {
  return source.addEventListener(type, std::move(listener), false, 0, true);
}

void Util::stopInvisibleEnterFrame(DisplayObject& object) {
  // Takes off an earlier handler first; otherwise a second call would overwrite its table entry
  // and leave it with no way to be removed.
  resumeInvisibleEnterFrame(object);
  // The handler reaches the object through the event, so it keeps nothing alive.
  auto stop = runtime::events::Listener::create([](runtime::events::Event& event) {
    const auto* target = dynamic_cast<const DisplayObject*>(event.currentTarget());
    // Stopping at once keeps the event from listeners that come later on the same object; the very
    // high priority below puts this handler ahead of them.
    if (target && !target->stage()) event.stopImmediatePropagation();
  });
  object.addEventListener(runtime::events::Event::ENTER_FRAME, stop, false,
                          INVISIBLE_ENTER_FRAME_PRIORITY);
  // Removal needs this same listener, so it is kept for resumeInvisibleEnterFrame.
  invisibleEnterFrameStops()[&object] = stop;
}

void Util::resumeInvisibleEnterFrame(DisplayObject& object) {
  const auto found = invisibleEnterFrameStops().find(&object);
  // Resuming an object that was never stopped does nothing.
  if (found == invisibleEnterFrameStops().end()) return;
  object.removeEventListener(runtime::events::Event::ENTER_FRAME, found->second);
  invisibleEnterFrameStops().erase(found);
}

void Util::traceChildrenTypeName(const Container& container) {
  constexpr std::string_view RULE = "----------";
  resources::Console::write(RULE);
  for (const Object& child : container.children()) {
    resources::Console::write(ClassName::of(*child) + " " + child->name());
  }
  resources::Console::write(RULE);
}

void Util::traceTimeStamp() {
  resources::Console::write(
      "Time stamp: " +
      runtime::system::DateFormatter("HH:mm:ss").format(std::chrono::system_clock::now()));
}

void Util::traceObject(const Value::Map& object) {
  for (const auto& [key, value] : object) resources::Console::write(key + " : " + value.toText());
}

}  // namespace game_engine::util
