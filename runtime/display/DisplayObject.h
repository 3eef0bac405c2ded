#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/GlowFilter.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"

namespace runtime::display {

class DisplayObjectContainer;
class HitMask;
class InteractiveObject;
class Stage;

// A node of the display tree: position, scale, rotation (degrees), alpha,
// visibility, mask, filters and bitmap caching, with the local matrix computed
// lazily from them. Objects are shared-owned; a parent owns its children and the
// link back to the parent does not own.
//
// Leaves paint their own content through paintContent() in local coordinates
// and report contentBounds(); they call invalidateContent() when it changes.
// Every visual change stamps revision() with a new number from a global counter
// and carries it up as treeRevision() of each ancestor, so a compositor skips
// every subtree whose treeRevision it has already seen.
class DisplayObject : public events::EventDispatcher {
 public:
  DisplayObject();
  ~DisplayObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // This object as a container or as one that takes input, or null: what the renderer and the
  // pointer's hit test ask of every object on each frame, cheaper than a dynamic_cast.
  virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
  virtual const InteractiveObject* asInteractive() const { return nullptr; }

  double x() const { return x_; }
  void setX(double x);
  double y() const { return y_; }
  void setY(double y);
  double scaleX() const { return scaleX_; }
  void setScaleX(double scaleX);
  double scaleY() const { return scaleY_; }
  void setScaleY(double scaleY);
  // Degrees, kept within (-180, 180].
  double rotation() const { return rotation_; }
  void setRotation(double degrees);
  // 0 to 1.
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  // Whether this object and all its ancestors are visible.
  bool shown() const;

  // The numeric properties by name (x, y, scaleX, scaleY, rotation, alpha,
  // width, height), for tweens and scripts; unknown names give none / false.
  std::optional<double> property(std::string_view name) const;
  bool setProperty(std::string_view name, double value);

  // The object's shape clips this one. The mask is drawn only as a mask and takes
  // no input; null removes it. A mask that is this object, one of its ancestors,
  // or masked through this object is refused (the call changes nothing).
  const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
  void setMask(std::shared_ptr<DisplayObject> mask);
  // The object this one masks, if any.
  DisplayObject* maskedObject() const { return maskedObject_; }

  const std::vector<GlowFilter>& filters() const { return filters_; }
  void setFilters(std::vector<GlowFilter> filters);
  bool cacheAsBitmap() const { return cacheAsBitmap_; }
  void setCacheAsBitmap(bool cache);

  // Local to parent coordinates.
  const geom::Matrix& transformMatrix() const;
  // Sets the matrix as it stands (skew included) and derives x, y, scale and rotation.
  void setTransformMatrix(const geom::Matrix& matrix);
  // Local to stage coordinates (to the topmost ancestor's off the stage).
  geom::Matrix concatenatedMatrix() const;

  DisplayObjectContainer* parent() const { return parent_; }
  // The stage this object is on, or null.
  Stage* stage() const;
  // The nearest ancestor (or this) marked as a root; otherwise the topmost
  // ancestor below the stage, or the topmost ancestor off the stage.
  DisplayObject* root() const;
  // Marks the root of loaded content, which its clips reach through root().
  void setRootMarker(bool marker) { rootMarker_ = marker; }

  geom::Point localToGlobal(const geom::Point& local) const;
  geom::Point globalToLocal(const geom::Point& global) const;
  // Bounds of this object and its descendants in the target's coordinates (the
  // object's own when target is null); an empty object gives a zero-size
  // rectangle at its registration point.
  geom::Rectangle getBounds(const DisplayObject* targetCoordinateSpace) const;
  // Size in the parent's coordinates; setting scales the object to it (a text field sizes its box).
  double width() const;
  virtual void setWidth(double width);
  double height() const;
  virtual void setHeight(double height);

  // Whether the stage point lies in the object's bounds or, with shapeFlag, on the content's
  // hit area (masks applied): the non-transparent pixels of art and pictures, the geometry of
  // drawn shapes.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
  // Whether the stage bounds of the two objects overlap.
  bool hitTestObject(const DisplayObject& other) const;

  // The pointer position in local coordinates (0, 0 off the stage).
  double mouseX() const;
  double mouseY() const;

  // Own content in local coordinates; none by default.
  virtual void paintContent(cairo_t* cr) const;
  virtual std::optional<geom::Rectangle> contentBounds() const;
  // What shape hit tests count as the own content: its visible pixels, unless a kind of content
  // is hit otherwise (drawn vector shapes by their geometry).
  virtual void paintHitArea(cairo_t* cr) const { paintContent(cr); }
  std::uint64_t contentVersion() const { return contentVersion_; }
  // Builds the alpha copy that shape hit tests use from the own content. The
  // object keeps what it returns until the content changes (currentHitMask()),
  // so it runs once per content version; leaves whose instances share content
  // override it to hand out one copy (HitMask::shared).
  virtual std::shared_ptr<const HitMask> hitMask() const;
  // The alpha copy of the current content, built on first use; null without content.
  const std::shared_ptr<const HitMask>& currentHitMask() const;
  // Whether the own content is hit at a local point.
  virtual bool hitContent(const geom::Point& local) const;

  std::uint64_t revision() const { return revision_; }
  std::uint64_t treeRevision() const { return treeRevision_; }

  events::EventDispatcher* eventParent() const override;

  std::shared_ptr<DisplayObject> sharedFromThis() {
    return std::static_pointer_cast<DisplayObject>(shared_from_this());
  }

 protected:
  // For leaves: the content changed (new picture, text, drawing).
  void invalidateContent();
  // A visual property of this object changed.
  void touch();

  virtual Stage* asStage() { return nullptr; }
  virtual const Stage* asStage() const { return nullptr; }
  // Bounds of the subtree under a matrix from local to target coordinates.
  virtual std::optional<geom::Rectangle> boundsUnder(const geom::Matrix& toTarget) const;
  // Shape hit of the subtree; concat is this object's local-to-stage matrix.
  virtual bool hitShape(const geom::Point& global, const geom::Matrix& concat) const;
  bool passesMask(const geom::Point& global) const;

 private:
  friend class DisplayObjectContainer;
  friend class Graphics;

  void setComponent(double& field, double value);
  void propagateRevision(std::uint64_t revision);

  std::string name_;
  double x_ = 0;
  double y_ = 0;
  double scaleX_ = 1;
  double scaleY_ = 1;
  double rotation_ = 0;
  double alpha_ = 1;
  bool visible_ = true;
  bool cacheAsBitmap_ = false;
  bool rootMarker_ = false;
  mutable bool matrixDirty_ = false;
  mutable bool maskTesting_ = false;
  mutable geom::Matrix matrix_;
  std::shared_ptr<DisplayObject> mask_;
  DisplayObject* maskedObject_ = nullptr;
  std::vector<GlowFilter> filters_;
  DisplayObjectContainer* parent_ = nullptr;
  std::uint64_t contentVersion_ = 0;
  std::uint64_t revision_;
  std::uint64_t treeRevision_;
  mutable std::shared_ptr<const HitMask> hitMask_;
  mutable std::uint64_t hitMaskVersion_ = 0;
  mutable bool hitMaskBuilt_ = false;
};

}  // namespace runtime::display
