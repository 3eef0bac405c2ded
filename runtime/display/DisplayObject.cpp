/*
 * Holds one node's placement, mask and cached data, and answers geometry and hit questions from
 * them. A setter that finds a real change stores it and calls touch(), which draws a number from a
 * counter shared by the whole process and stamps it up the parent chain. Local matrices are
 * rebuilt on demand and chained through parent_ to reach stage coordinates. Bounds and hit tests
 * carry such a matrix into boundsUnder() and hitShape(), the virtual steps that a container
 * extends to its children.
 */
#include "runtime/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/HitMask.h"
#include "runtime/display/Stage.h"

namespace runtime::display {

namespace {

std::uint64_t revisionCounter = 0;
std::uint64_t instanceCounter = 0;

}  // namespace

// treeRevision_ copies revision_, which works because revision_ is declared first in the class and
// so is initialised first.
DisplayObject::DisplayObject()
    : name_("instance" + std::to_string(++instanceCounter)),
      revision_(++revisionCounter),
      treeRevision_(revision_) {}

// The mask is shared-owned and may outlive this object, so its raw pointer back has to be cleared
// here.
DisplayObject::~DisplayObject() {
  if (mask_ && mask_->maskedObject_ == this) mask_->maskedObject_ = nullptr;
}

void DisplayObject::touch() {
  revision_ = ++revisionCounter;
  propagateRevision(revision_);
}

// Stamps the revision on every ancestor, and on the objects a changed mask
// clips, since their picture depends on it.
void DisplayObject::propagateRevision(std::uint64_t revision) {
  // A node that already carries this number ends the walk. That keeps a mask and its masked object
  // from stamping their common ancestors twice, and stops the recursion if the links lead back
  // here.
  for (DisplayObject* node = this; node && node->treeRevision_ != revision; node = node->parent_) {
    node->treeRevision_ = revision;
    if (node->maskedObject_) node->maskedObject_->propagateRevision(revision);
  }
}

void DisplayObject::invalidateContent() {
  ++contentVersion_;
  touch();
}

void DisplayObject::setComponent(double& field, double value) {
  // A non-finite value would poison every matrix below this object.
  if (field == value || !std::isfinite(value)) return;
  field = value;
  // The next transformMatrix() call rebuilds from the components, so skew given to
  // setTransformMatrix() lasts only until one of them changes.
  matrixDirty_ = true;
  touch();
}

void DisplayObject::setX(double x) { setComponent(x_, x); }
void DisplayObject::setY(double y) { setComponent(y_, y); }
void DisplayObject::setScaleX(double scaleX) { setComponent(scaleX_, scaleX); }
void DisplayObject::setScaleY(double scaleY) { setComponent(scaleY_, scaleY); }

void DisplayObject::setRotation(double degrees) {
  if (!std::isfinite(degrees)) return;
  // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
  // enough: 270 becomes -90, and -180 becomes 180 because only the upper end belongs to the range.
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  setComponent(rotation_, r);
}

void DisplayObject::setAlpha(double alpha) {
  // NaN has to be caught before clamp, which would let it through; it would then differ from
  // alpha_ on every call and touch the object each time. Infinities clamp to 0 or 1.
  alpha = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
  if (alpha_ == alpha) return;
  alpha_ = alpha;
  touch();
}

void DisplayObject::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  touch();
}

bool DisplayObject::shown() const {
  for (const DisplayObject* node = this; node; node = node->parent_)
    if (!node->visible_) return false;
  return true;
}

namespace {

struct NamedProperty {
  std::string_view name;
  double (*get)(const DisplayObject&);
  void (*set)(DisplayObject&, double);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. They call the public setters, so range checks and overridden setWidth() and
// setHeight() apply here too.
constexpr NamedProperty PROPERTIES[] = {
    {"x", [](const DisplayObject& o) { return o.x(); },
     [](DisplayObject& o, double v) { o.setX(v); }},
    {"y", [](const DisplayObject& o) { return o.y(); },
     [](DisplayObject& o, double v) { o.setY(v); }},
    {"scaleX", [](const DisplayObject& o) { return o.scaleX(); },
     [](DisplayObject& o, double v) { o.setScaleX(v); }},
    {"scaleY", [](const DisplayObject& o) { return o.scaleY(); },
     [](DisplayObject& o, double v) { o.setScaleY(v); }},
    {"rotation", [](const DisplayObject& o) { return o.rotation(); },
     [](DisplayObject& o, double v) { o.setRotation(v); }},
    {"alpha", [](const DisplayObject& o) { return o.alpha(); },
     [](DisplayObject& o, double v) { o.setAlpha(v); }},
    {"width", [](const DisplayObject& o) { return o.width(); },
     [](DisplayObject& o, double v) { o.setWidth(v); }},
    {"height", [](const DisplayObject& o) { return o.height(); },
     [](DisplayObject& o, double v) { o.setHeight(v); }},
};

const NamedProperty* findProperty(std::string_view name) {
  for (const auto& p : PROPERTIES)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

std::optional<double> DisplayObject::property(std::string_view name) const {
  const NamedProperty* p = findProperty(name);
  if (!p) return std::nullopt;
  return p->get(*this);
}

// True means the name is known, not that the value was taken: the setter may still ignore it, as
// setX() does with NaN.
bool DisplayObject::setProperty(std::string_view name, double value) {
  const NamedProperty* p = findProperty(name);
  if (!p) return false;
  p->set(*this, value);
  return true;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
  if (mask_ == mask) return;
  // A mask may not hold this object nor be masked through it: drawing or
  // testing either would never end.
  for (const DisplayObject* m = mask.get(); m; m = m->mask_.get())
    for (const DisplayObject* node = this; node; node = node->parent_)
      if (node == m) return;
  // The old mask must forget this object before mask_ is replaced, or later changes to it would
  // still stamp this object.
  if (mask_ && mask_->maskedObject_ == this) mask_->maskedObject_ = nullptr;
  if (mask) {
    // A mask serves one object at a time, so its previous user loses it and is touched because its
    // picture changes. The argument keeps the mask alive while that user lets go.
    if (mask->maskedObject_ && mask->maskedObject_ != this) {
      mask->maskedObject_->mask_.reset();
      mask->maskedObject_->touch();
    }
    mask->maskedObject_ = this;
  }
  mask_ = std::move(mask);
  touch();
}

void DisplayObject::setFilters(std::vector<GlowFilter> filters) {
  if (filters_ == filters) return;
  filters_ = std::move(filters);
  touch();
}

void DisplayObject::setCacheAsBitmap(bool cache) {
  if (cacheAsBitmap_ == cache) return;
  cacheAsBitmap_ = cache;
  touch();
}

const geom::Matrix& DisplayObject::transformMatrix() const {
  if (matrixDirty_) {
    matrix_.createBox(scaleX_, scaleY_, rotation_ * std::numbers::pi / 180, x_, y_);
    matrixDirty_ = false;
  }
  return matrix_;
}

void DisplayObject::setTransformMatrix(const geom::Matrix& m) {
  // A dirty matrix_ is stale, so it is not compared: a match with the old value would drop this
  // call and leave the newer components in force.
  if (!matrixDirty_ && matrix_ == m) return;
  matrix_ = m;
  matrixDirty_ = false;
  x_ = m.tx;
  y_ = m.ty;
  scaleX_ = std::hypot(m.a, m.b);
  scaleY_ = std::hypot(m.c, m.d);
  // hypot gives no sign, so a mirrored matrix is recorded as a negative scaleY. With a = -1, d = 1
  // and b = c = 0, the result is scaleX 1, scaleY -1 and rotation 180, which describes the same
  // matrix.
  if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
  // With no x scale the x axis has no direction to read an angle from.
  rotation_ = scaleX_ == 0 ? 0 : std::atan2(m.b, m.a) * 180 / std::numbers::pi;
  touch();
}

geom::Matrix DisplayObject::concatenatedMatrix() const {
  // The order matters: the local matrix applies first, then each parent's in turn up to the top.
  geom::Matrix m = transformMatrix();
  for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->transformMatrix());
  return m;
}

Stage* DisplayObject::stage() const {
  const DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  return const_cast<DisplayObject*>(top)->asStage();
}

DisplayObject* DisplayObject::root() const {
  auto* node = const_cast<DisplayObject*>(this);
  for (;; node = node->parent_) {
    if (node->rootMarker_ || !node->parent_ || node->parent_->asStage()) return node;
  }
}

geom::Point DisplayObject::localToGlobal(const geom::Point& local) const {
  return concatenatedMatrix().transformPoint(local);
}

geom::Point DisplayObject::globalToLocal(const geom::Point& global) const {
  return concatenatedMatrix().inverted().transformPoint(global);
}

geom::Rectangle DisplayObject::getBounds(const DisplayObject* target) const {
  geom::Matrix toTarget;
  // The path goes up from local to the topmost ancestor's coordinates, then down into the target's
  // through its inverse.
  if (target && target != this)
    toTarget = concatenatedMatrix() * target->concatenatedMatrix().inverted();
  if (auto bounds = boundsUnder(toTarget)) return *bounds;
  auto origin = toTarget.transformPoint({0, 0});
  return {origin.x, origin.y, 0, 0};
}

std::optional<geom::Rectangle> DisplayObject::boundsUnder(const geom::Matrix& toTarget) const {
  auto bounds = contentBounds();
  if (!bounds) return std::nullopt;
  return toTarget.transformRect(*bounds);
}

double DisplayObject::width() const {
  auto bounds = boundsUnder(transformMatrix());
  return bounds ? bounds->width : 0;
}

double DisplayObject::height() const {
  auto bounds = boundsUnder(transformMatrix());
  return bounds ? bounds->height : 0;
}

void DisplayObject::setWidth(double width) {
  auto local = boundsUnder({});
  if (!local || local->width == 0 || !std::isfinite(width)) return;
  // Dividing by the unscaled width gives the new scale directly, and copysign keeps a mirrored
  // object mirrored: with 50 units of content and scaleX -1, a width of 100 gives scaleX -2. The
  // sign of the argument is dropped.
  setScaleX(std::copysign(width / local->width, scaleX_));
}

void DisplayObject::setHeight(double height) {
  auto local = boundsUnder({});
  if (!local || local->height == 0 || !std::isfinite(height)) return;
  setScaleY(std::copysign(height / local->height, scaleY_));
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  const geom::Matrix concat = concatenatedMatrix();
  // The plain bounds test ignores visibility and masks; only the shape test looks at them.
  if (!shapeFlag) {
    auto bounds = boundsUnder(concat);
    return bounds && bounds->contains(stageX, stageY);
  }
  return visible_ && hitShape({stageX, stageY}, concat);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  auto a = boundsUnder(concatenatedMatrix());
  auto b = other.boundsUnder(other.concatenatedMatrix());
  return a && b && a->intersects(*b);
}

bool DisplayObject::passesMask(const geom::Point& global) const {
  if (!mask_) return true;
  // A mask that contains its own masked object (or masks in a ring) would test
  // itself for ever: the inner test counts as a miss.
  if (maskTesting_) return false;
  maskTesting_ = true;
  // The point stays in stage coordinates because the mask may hang elsewhere in the tree and needs
  // its own matrix. The mask's visible flag is not consulted here, so hiding a mask does not
  // switch off its clipping.
  const bool hit = mask_->hitShape(global, mask_->concatenatedMatrix());
  maskTesting_ = false;
  return hit;
}

bool DisplayObject::hitShape(const geom::Point& global, const geom::Matrix& concat) const {
  return passesMask(global) && hitContent(concat.inverted().transformPoint(global));
}

double DisplayObject::mouseX() const {
  const Stage* s = stage();
  return s ? globalToLocal(s->pointer()).x : 0;
}

double DisplayObject::mouseY() const {
  const Stage* s = stage();
  return s ? globalToLocal(s->pointer()).y : 0;
}

void DisplayObject::paintContent(cairo_t*) const {}

std::optional<geom::Rectangle> DisplayObject::contentBounds() const { return std::nullopt; }

std::shared_ptr<const HitMask> DisplayObject::hitMask() const { return HitMask::of(*this); }

const std::shared_ptr<const HitMask>& DisplayObject::currentHitMask() const {
  // Both versions start at 0, so the separate flag tells "never built" from "built for version 0".
  // It also lets a null result be kept instead of being asked for again on every test.
  if (!hitMaskBuilt_ || hitMaskVersion_ != contentVersion_) {
    hitMask_ = hitMask();
    hitMaskVersion_ = contentVersion_;
    hitMaskBuilt_ = true;
  }
  return hitMask_;
}

bool DisplayObject::hitContent(const geom::Point& local) const {
  auto bounds = contentBounds();
  // Testing the bounds first means a point outside them never causes the alpha copy to be built.
  if (!bounds || !bounds->containsPoint(local)) return false;
  const auto& mask = currentHitMask();
  return mask && mask->hit(local);
}

events::EventDispatcher* DisplayObject::eventParent() const { return parent_; }

}  // namespace runtime::display
