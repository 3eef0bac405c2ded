#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game_engine/util/Class.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/Listener.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/value/Value.h"

namespace runtime::display {
class Bitmap;
class Sprite;
}  // namespace runtime::display
namespace runtime::events {
class Event;
class EventDispatcher;
}  // namespace runtime::events

namespace game_engine::util {

// The engine's toolbox: display-tree surgery that keeps objects in place on screen, coordinate
// and angle conversions, easing formulas, time texts, random choices, list helpers and the type
// dispatch through which engine operations take one object or a nested list of them alike.
// Where an operation takes a class, C++ callers give it as a template argument. The definitions
// are split by subject, one source each: UtilDisplayTree, UtilGeometry, UtilMath (angles, easing,
// random draws), UtilText (time texts), UtilLists, UtilTypes and UtilEvents.
class Util {
 public:
  using DisplayObject = runtime::display::DisplayObject;
  using Container = runtime::display::DisplayObjectContainer;
  using Object = std::shared_ptr<DisplayObject>;
  using Objects = std::vector<Object>;
  using Point = runtime::geom::Point;
  using Rectangle = runtime::geom::Rectangle;
  using Matrix = runtime::geom::Matrix;
  using Value = runtime::value::Value;

  static constexpr double D2R = std::numbers::pi / 180;
  static constexpr double R2D = 180 / std::numbers::pi;
  static constexpr double PI2 = 2 * std::numbers::pi;
  // The picture of createBitmapClone is shown this much larger.
  static constexpr double CLONE_SCALE = 1.284;
  static constexpr int INVISIBLE_ENTER_FRAME_PRIORITY = 9999999;

  Util() = delete;

  // Display tree.
  static void remove(DisplayObject& object);
  static void replace(DisplayObject& old, const Object& replacement);
  static void removeChildren(Container& container);
  static void addChildAtPos(Container& parent, const Object& child, const Point& point,
                            int index = -1);
  // At the reference's origin, or at a point of it, in the parent's coordinates.
  static void addChildAtPosOf(Container& parent, const Object& child,
                              const DisplayObject& reference, int index = -1,
                              const std::optional<Point>& point = std::nullopt);
  // Into the reference's parent just below or above the reference.
  static void addChildUnder(const Object& object, const DisplayObject& reference,
                            bool copyPosition = true);
  static void addChildAbove(const Object& object, const DisplayObject& reference,
                            bool copyPosition = true);
  // The same beside the child of the container that holds the deep object.
  static void addChildUnderNested(const Object& object, const DisplayObject& deep,
                                  const Container& container, bool copyPosition = true);
  static void addChildAboveNested(const Object& object, const DisplayObject& deep,
                                  const Container& container, bool copyPosition = true);
  // Keeps the object's look on screen while it moves to the new parent; `before` runs between
  // its removal and its addition.
  static void relocate(const Object& object, Container& newParent, int index = -1,
                       const std::function<void()>& before = {});
  // The object or its ancestor whose parent is the container, or null.
  static Object findChildContaining(const Container& container, const DisplayObject& object);
  // The nearest ancestor that is a T, the root included; the object itself first when asked.
  template <class T>
  static T* findAncestorOfClass(DisplayObject& object, bool includeSelf = false) {
    if (includeSelf) {
      if (auto* self = dynamic_cast<T*>(&object)) return self;
    }
    for (Container* at = object.parent(); at; at = at->parent()) {
      if (auto* typed = dynamic_cast<T*>(at)) return typed;
    }
    return nullptr;
  }
  // The object itself or its nearest ancestor that is a T, below the root (the loaded content's
  // root, or the topmost ancestor), which is never given.
  template <class T>
  static T* getParentByType(DisplayObject& object) {
    const DisplayObject* root = object.root();
    for (DisplayObject* at = &object; at && at != root; at = at->parent()) {
      if (auto* typed = dynamic_cast<T*>(at)) return typed;
    }
    return nullptr;
  }
  static Container* getAncestorByName(const DisplayObject& object, std::string_view name,
                                      bool partial = false);
  template <class T>
  static std::shared_ptr<T> getChildType(const Container& container) {
    for (const Object& child : container.children()) {
      if (auto typed = std::dynamic_pointer_cast<T>(child)) return typed;
    }
    return nullptr;
  }
  // The direct children whose names contain the text.
  static Objects getChildrenByName(const Container& container, std::string_view text);
  // Descendants depth first, each container's matches before the container itself.
  static Objects getChildrenByNameRec(const Container& container, std::string_view name,
                                      bool partial = false);
  template <class T>
  static std::vector<std::shared_ptr<T>> getChildrenByTypeRec(const Container& container) {
    std::vector<std::shared_ptr<T>> found;
    for (const Object& object : descendants(container)) {
      if (auto typed = std::dynamic_pointer_cast<T>(object)) found.push_back(typed);
    }
    return found;
  }
  template <class T>
  static bool hasChildNameType(const Container& container, std::string_view name) {
    return std::dynamic_pointer_cast<T>(container.getChildByName(name)) != nullptr;
  }
  // "/" first starts at the root (the given one or the start's topmost ancestor); ".." is the
  // parent, "." stays, other steps are child names. Null where a step finds nothing.
  static DisplayObject* getDisplayObjectByPath(DisplayObject& start, std::string_view path,
                                               DisplayObject* root = nullptr);
  // The Ts among the objects under the stage point and their ancestors, from the topmost object
  // down; with firstOnly only the nearest T above each object; max > 0 stops at that many.
  template <class T>
  static std::vector<std::shared_ptr<T>> getObjectsUnderPointByClass(
      const Container& container, const Point& stagePoint, std::size_t max = 0,
      const std::vector<const DisplayObject*>& exclude = {}, bool firstOnly = true) {
    std::vector<std::shared_ptr<T>> found;
    const auto taken = [&](const DisplayObject* object) {
      return std::find(exclude.begin(), exclude.end(), object) != exclude.end() ||
             std::any_of(found.begin(), found.end(),
                         [&](const auto& kept) { return kept.get() == object; });
    };
    for (const Object& under : objectsUnderPoint(container, stagePoint)) {
      for (DisplayObject* at = under.get(); at; at = at->parent()) {
        auto* typed = dynamic_cast<T*>(at);
        if (!typed || taken(at)) continue;
        found.push_back(std::static_pointer_cast<T>(at->sharedFromThis()));
        if (max > 0 && found.size() >= max) return found;
        if (firstOnly) break;
      }
    }
    return found;
  }
  static DisplayObject& getRoot(DisplayObject& object);

  // Geometry.
  static void setPos(DisplayObject& object, const Point& point);
  static void setDiffPos(DisplayObject& object, const Point& offset);
  static Point getPos(const DisplayObject& object);
  // Degrees turned into [0, 360) first.
  static void setRot(DisplayObject& object, double degrees);
  // Position, scale and rotation.
  static void copyInfo(DisplayObject& target, const DisplayObject& source);
  static void rotateXY(std::array<double, 2>& pair, double radians);
  static Matrix localizeMatrix(const DisplayObject& target, const DisplayObject& object);
  static Point localizePoint(const DisplayObject& target, const DisplayObject& object,
                             const Point& point = {});
  static double localizeRotation(const DisplayObject& target, const DisplayObject& object,
                                 double angle = 0);
  static double globalRotation(const DisplayObject& object);
  // Strokes are part of every bounds this runtime measures.
  static Rectangle bounds(const DisplayObject& object, bool withStrokes = false);
  static Point getUpperLeftCorner(const DisplayObject& object);
  static Point getLocalUpperLeftCorner(const DisplayObject& object);
  static Point getCenter(const DisplayObject& object);
  static Point getLocalCenter(const DisplayObject& object);
  static Point getGlobalPoint(const DisplayObject& object, const Point& point);
  static Point getGlobalCenter(const DisplayObject& object);
  static double getDistance(const Point& p, const Point& q);
  static Rectangle globalRectToLocalRect(const DisplayObject& clip, const Rectangle& rectangle);
  static Point getMouseStage(const DisplayObject& clip);
  static void applyBoundingBox(runtime::display::Sprite& clip, double alpha = 0,
                               std::uint32_t colour = 0xFF0000);
  // The object drawn with its full transform into a new smoothed picture, shown CLONE_SCALE
  // larger with its corner at the position (keepPosition) or centred on it.
  static std::shared_ptr<runtime::display::Bitmap> createBitmapClone(const DisplayObject& object,
                                                                     const Point& position,
                                                                     bool keepPosition = false,
                                                                     bool mirror = false);

  // Angles (degrees) and easing (t elapsed, b start, c change, d duration).
  static int sign(double x);
  static double clamp(double x, double low, double high);
  static double findBetterAngleTarget(double current, double target);
  static double incrementAngleToTarget(double current, double target, double step);
  static double linearEase(double t, double b, double c, double d);
  static double sinEaseIn(double t, double b, double c, double d);
  static double sinEaseOut(double t, double b, double c, double d);
  static double sinEaseInOut(double t, double b, double c, double d);

  // Times from milliseconds, every field two digits: "ss:ff" (sixtieths), "mm:ss", "mm:ss:ff".
  static std::string timeToString(double ms);
  static std::string timeToString2(double ms);
  static std::string timeToString3(double ms);
  static std::string stripSpaces(std::string_view text);
  // Blocks until that much time has passed on the runtime's clock; a manual clock is moved on.
  static void sleep(double ms);

  // Random choices, uniform.
  static double randomRange(double a, double b);
  // An integer from a to b, both included.
  static std::int64_t randomRangeInt(std::int64_t a, std::int64_t b);
  template <class T>
  static std::optional<T> randomFromArray(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list[randomIndex(list.size())];
  }
  template <class T>
  static std::optional<T> popRandomFromArray(std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    const std::size_t index = randomIndex(list.size());
    T taken = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
  }
  // n distinct integers of [low, high] in drawing order; none when the range holds fewer.
  static std::optional<std::vector<std::int64_t>> getNDistinctRandomFromIntRange(std::int64_t low,
                                                                                 std::int64_t high,
                                                                                 std::size_t n);
  template <class T>
  static std::optional<std::vector<T>> getNDistinctRandomFromArray(const std::vector<T>& list,
                                                                   std::size_t n) {
    if (list.size() < n) return std::nullopt;
    const auto indexes =
        getNDistinctRandomFromIntRange(0, static_cast<std::int64_t>(list.size()) - 1, n);
    std::vector<T> chosen;
    for (const std::int64_t index : *indexes)
      chosen.push_back(list[static_cast<std::size_t>(index)]);
    return chosen;
  }

  // Lists and maps.
  static std::vector<std::int64_t> getRangeInt(std::int64_t a, std::int64_t b);
  // n values from a to b at equal steps, the last exactly b; none when a > b.
  static std::optional<std::vector<double>> getEquidistantValues(double a, double b, std::size_t n);
  // Same length and the same elements once both are sorted numerically; the callers' lists stay
  // as they are.
  template <class T>
  static bool compareArrays(std::vector<T> a, std::vector<T> b) {
    if (a.size() != b.size()) return false;
    const auto numerically = [](const T& x, const T& y) { return numberOf(x) < numberOf(y); };
    std::sort(a.begin(), a.end(), numerically);
    std::sort(b.begin(), b.end(), numerically);
    return a == b;
  }
  template <class T>
  static void clearArray(std::vector<T>& list) {
    list.clear();
  }
  template <class T>
  static std::optional<T> lastElemArray(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list.back();
  }
  template <class T>
  static std::vector<T> copyArray(const std::vector<T>& list) {
    return list;
  }
  template <class T>
  static void initArrayWithValue(std::vector<T>& list, const T& value) {
    std::fill(list.begin(), list.end(), value);
  }
  template <class T>
  static bool isPresent(const T& value, const std::vector<T>& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
  }
  // True for none and for a value whose length is 0 or that has no length.
  static bool isEmpty(const Value& value);
  // The entries of a list or map; -1 for none (and for values without entries).
  static std::int64_t getObjectColLength(const Value& value);
  static void mergeObjects(Value::Map& target, const Value::Map& source);
  static bool dictionaryIsEmpty(const Value::Map& map);

  // Types and dispatch.
  // The index of the first class the value is of, -1 for none.
  static int checkType(const Value& value, const std::vector<Class>& classes);
  // Calls functions[i] with the value (and the extra arguments) when the value is of classes[i];
  // otherwise goes through a list value element by element, recursively.
  static void applyFunc(const Value& value, const std::vector<Class>& classes,
                        const std::vector<Value>& functions, const Value& extra = {});
  // The value's class: its object's own class (made again where of<T>() knew it), or its
  // plain kind.
  static Class getClass(const Value& value);
  static Value sameInstance(const Value& value);
  // A class of the engine made with Class::of, or a display class of the program's registry.
  static Value creatObjectByClassName(const std::string& name);
  template <class A, class B>
  static constexpr bool testClassExtendsClass() {
    return std::is_same_v<B, runtime::value::Object> || std::is_base_of_v<B, A>;
  }
  // When both are of the same class: every child clip of the source sends the copy's child clip
  // at the same index to its frame (clone) or gives it its visibility (copyVisibilities),
  // recursively.
  static bool clone(const DisplayObject& source, DisplayObject& copy);
  static bool copyVisibilities(const DisplayObject& source, DisplayObject& copy);

  // Events and tracing.
  static void killEvent(runtime::events::Event& event);
  // The source holds the listener weakly: keep the returned handle as long as it should be called.
  static runtime::events::ListenerRef addWeakEventListener(
      runtime::events::EventDispatcher& source, std::string_view type,
      runtime::events::Listener::Handler listener);
  // While the object is off the stage its other frame listeners get no frame events.
  static void stopInvisibleEnterFrame(DisplayObject& object);
  static void resumeInvisibleEnterFrame(DisplayObject& object);
  static void traceChildrenTypeName(const Container& container);
  static void traceTimeStamp();
  static void traceObject(const Value::Map& object);

 private:
  static std::size_t randomIndex(std::size_t size);
  // Every descendant, depth first, each container after its own descendants.
  static Objects descendants(const Container& container);
  // The leaves under the stage point, the topmost first.
  static Objects objectsUnderPoint(const Container& container, const Point& stagePoint);
  static void insertBeside(const Object& object, const DisplayObject& reference, int offset,
                           bool copyPosition);
  template <class T>
  static double numberOf(const T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
      return static_cast<double>(value);
    } else {
      return Value(value).toNumber();
    }
  }
};

}  // namespace game_engine::util
