/*
 * Walks a display subtree and draws it with cairo, keeping two recursions in step: painting and
 * measuring. paintContents draws an object's own content and passes the children to paintChild,
 * which returns to paintContents or, for a mask or glow, goes to paintWithEffects. contentsBounds
 * and effectsBounds take the same route with matrices alone, and their boxes size the groups and
 * offscreen pictures used for painting, so a change to what is painted needs the same change in
 * what is measured. The smoothing mark travels as user data on the cairo context instead of as an
 * argument.
 */
#include "runtime/display/DisplayPainter.h"

#include <cmath>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/CairoMatrix.h"
#include "runtime/render/PixelRect.h"

namespace runtime::display {

namespace {

// cairo tells user data apart by the key's address, so the key's value does not matter. The same
// address also serves as the non-null data that means smoothing is on.
const cairo_user_data_key_t SMOOTHING_KEY{};

std::optional<geom::Rectangle> unite(const std::optional<geom::Rectangle>& a,
                                     const std::optional<geom::Rectangle>& b) {
  // A missing box means nothing is painted there, so the other one is returned as it is; two
  // missing boxes stay missing.
  if (!a) return b;
  if (!b) return a;
  return a->unionWith(*b);
}

geom::Matrix currentMatrix(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return render::CairoMatrix::to(m);
}

// The clip of `cr` in device pixels.
render::PixelRect deviceClip(cairo_t* cr) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_restore(cr);
  return render::PixelRect::covering({x1, y1, x2 - x1, y2 - y1});
}

// Narrows the clip to a device rectangle, so that groups pushed next are no larger.
void clipToDevice(cairo_t* cr, const geom::Rectangle& device) {
  const render::PixelRect r = render::PixelRect::covering(device);
  // The rectangle is laid down in device space with one pixel to spare on each side. The path
  // survives cairo_restore but a clip would not, so cairo_clip has to come after it.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, r.x - 1, r.y - 1, r.width + 2, r.height + 2);
  cairo_restore(cr);
  cairo_clip(cr);
}

// Paints through a group when the alpha is partial, straight otherwise; `device` bounds
// what the painting covers.
template <typename Paint>
void withAlpha(cairo_t* cr, double alpha, const geom::Rectangle& device, Paint paint) {
  if (alpha >= 1) {
    paint();
    return;
  }
  // The painting is collected first and faded once, so overlapping parts of it do not show through
  // each other. The clip comes before the push because cairo sizes the group by it.
  cairo_save(cr);
  clipToDevice(cr, device);
  cairo_push_group(cr);
  paint();
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

}  // namespace

bool DisplayPainter::hasEffects(const DisplayObject& object) {
  return object.mask() || !object.filters().empty();
}

geom::Matrix DisplayPainter::maskToObject(const DisplayObject& object) {
  // The left matrix acts first: from the mask to the stage, then from the stage back into the
  // object. The object must have a mask.
  return object.mask()->concatenatedMatrix() * object.concatenatedMatrix().inverted();
}

render::GlowEffect DisplayPainter::glowOf(const GlowFilter& filter) const {
  render::GlowEffect::Params params;
  params.color = filter.color;
  params.alpha = filter.alpha;
  // Only the blur sizes scale: a blurX of 6 at a filterScale of 2 becomes 12.
  params.blurX = filter.blurX * options_.filterScale;
  params.blurY = filter.blurY * options_.filterScale;
  params.strength = filter.strength;
  params.quality = filter.quality;
  params.inner = filter.inner;
  params.knockout = filter.knockout;
  return render::GlowEffect(params);
}

bool DisplayPainter::smoothing(cairo_t* cr) { return cairo_get_user_data(cr, &SMOOTHING_KEY); }

void DisplayPainter::paintContents(cairo_t* cr, const DisplayObject& object, double alpha) const {
  // Only the outermost call sets the mark and clears it at the end. If a nested call cleared it,
  // siblings painted afterwards would lose smoothing.
  const bool marked = smoothing(cr);
  if (options_.smoothing && !marked) {
    cairo_set_user_data(cr, &SMOOTHING_KEY, const_cast<cairo_user_data_key_t*>(&SMOOTHING_KEY),
                        nullptr);
  }
  if (const auto own = object.contentBounds()) {
    withAlpha(cr, alpha, currentMatrix(cr).transformRect(*own), [&] { object.paintContent(cr); });
  }
  if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
    for (const auto& child : container->children()) paintChild(cr, *child, alpha);
  }
  if (options_.smoothing && !marked) cairo_set_user_data(cr, &SMOOTHING_KEY, nullptr, nullptr);
}

void DisplayPainter::paintChild(cairo_t* cr, const DisplayObject& child, double alpha) const {
  if (!child.visible() || child.maskedObject()) return;
  const double combined = alpha * child.alpha();
  if (combined <= 0) return;
  const geom::Matrix& m = child.transformMatrix();
  // A singular matrix, such as one with a zero scale, would put the whole cairo context into an
  // error state and stop all later painting.
  if (!m.invertible()) return;
  cairo_save(cr);
  const cairo_matrix_t local = render::CairoMatrix::from(m);
  cairo_transform(cr, &local);
  if (hasEffects(child)) {
    paintWithEffects(cr, child, combined);
  } else {
    paintContents(cr, child, combined);
  }
  cairo_restore(cr);
}

void DisplayPainter::paintWithEffects(cairo_t* cr, const DisplayObject& object,
                                      double alpha) const {
  // Filters are tested first because paintFiltered applies the mask itself, inside its picture;
  // the glow then follows the masked outline instead of being cut by the mask.
  if (!object.filters().empty()) {
    paintFiltered(cr, object, alpha);
  } else if (object.mask()) {
    paintMasked(cr, object, alpha);
  } else {
    paintContents(cr, object, alpha);
  }
}

// Paints the object and its mask into two groups, then draws the first through the alpha of the
// second. The mask goes through paintContents, so its own alpha, visibility and filters have no
// effect, while those of its children do.
void DisplayPainter::paintMasked(cairo_t* cr, const DisplayObject& object, double alpha) const {
  const geom::Matrix toObject = maskToObject(object);
  if (!toObject.invertible()) return;
  const auto bounds = effectsBounds(object, currentMatrix(cr));
  if (!bounds) return;
  cairo_save(cr);
  clipToDevice(cr, *bounds);
  withAlpha(cr, alpha, *bounds, [&] {
    cairo_push_group(cr);
    paintContents(cr, object);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_save(cr);
    const cairo_matrix_t m = render::CairoMatrix::from(toObject);
    cairo_transform(cr, &m);
    paintContents(cr, *object.mask());
    cairo_restore(cr);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, shape);
    cairo_pattern_destroy(shape);
    cairo_pattern_destroy(content);
  });
  cairo_restore(cr);
}

void DisplayPainter::paintFiltered(cairo_t* cr, const DisplayObject& object, double alpha) const {
  const geom::Matrix device = currentMatrix(cr);
  const auto bounds = effectsBounds(object, device);
  if (!bounds) return;
  // Only what can show inside the clip, plus the glow's reach that bleeds into it.
  int reachX = 0, reachY = 0;
  // The reaches add up because each glow works on what the one before it left: two reaching 5 and
  // 3 pixels need 8 more on each side of the clip.
  for (const GlowFilter& filter : object.filters()) {
    const render::GlowEffect glow = glowOf(filter);
    reachX += glow.reachX();
    reachY += glow.reachY();
  }
  render::PixelRect limit = deviceClip(cr);
  limit = {limit.x - reachX, limit.y - reachY, limit.width + 2 * reachX, limit.height + 2 * reachY};
  const render::PixelRect area = render::PixelRect::covering(*bounds).intersection(limit);
  if (area.isEmpty()) return;

  render::Image picture(area.width, area.height);
  cairo_t* offscreen = cairo_create(picture.surface());
  // User data belongs to one context, so the mark has to be handed on to the new one.
  if (smoothing(cr)) {
    cairo_set_user_data(offscreen, &SMOOTHING_KEY,
                        const_cast<cairo_user_data_key_t*>(&SMOOTHING_KEY), nullptr);
  }
  // The call made last acts on points first: the object's matrix leads to device space, then the
  // shift moves the area's corner to the picture's origin. With area.x at 40, device x 45 lands in
  // column 5.
  cairo_translate(offscreen, -area.x, -area.y);
  const cairo_matrix_t m = render::CairoMatrix::from(device);
  cairo_transform(offscreen, &m);
  if (object.mask()) {
    // Painted at full alpha here; the caller's alpha is applied once at the end, to the object and
    // its glow together.
    paintMasked(offscreen, object, 1);
  } else {
    paintContents(offscreen, object);
  }
  cairo_destroy(offscreen);
  for (const GlowFilter& filter : object.filters()) glowOf(filter).apply(picture);

  cairo_save(cr);
  // The picture is already in device pixels, so the object's matrix must not act on it again.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, picture.surface(), area.x, area.y);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

std::optional<geom::Rectangle> DisplayPainter::contentsBounds(const DisplayObject& object,
                                                              const geom::Matrix& matrix) const {
  std::optional<geom::Rectangle> bounds;
  if (auto own = object.contentBounds()) bounds = matrix.transformRect(*own);
  if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
    for (const auto& child : container->children()) {
      if (!child->visible() || child->maskedObject() || child->alpha() <= 0) continue;
      bounds = unite(bounds, effectsBounds(*child, child->transformMatrix() * matrix));
    }
  }
  return bounds;
}

std::optional<geom::Rectangle> DisplayPainter::effectsBounds(const DisplayObject& object,
                                                             const geom::Matrix& matrix) const {
  auto bounds = contentsBounds(object, matrix);
  if (!bounds) return bounds;
  if (object.mask()) {
    // The mask is measured by its contents alone, as paintMasked paints it. The cut comes before
    // the glows are added, since a glow may lie outside the mask.
    const auto shape = contentsBounds(*object.mask(), maskToObject(object) * matrix);
    if (!shape) return std::nullopt;
    const geom::Rectangle inside = bounds->intersection(*shape);
    if (inside.isEmpty()) return std::nullopt;
    bounds = inside;
  }
  for (const GlowFilter& filter : object.filters()) {
    // An inner glow stays within the shape and adds no extent.
    if (filter.inner) continue;
    const render::GlowEffect glow = glowOf(filter);
    bounds->inflate(glow.reachX(), glow.reachY());
  }
  return bounds;
}

render::Image DisplayPainter::picture(const DisplayObject& object) {
  return picture(object, Options());
}

render::Image DisplayPainter::picture(const DisplayObject& object, const Options& options) {
  const DisplayPainter painter(options);
  const geom::Matrix matrix = object.concatenatedMatrix();
  if (!matrix.invertible()) return render::Image();
  const auto bounds = painter.effectsBounds(object, matrix);
  if (!bounds) return render::Image();
  const render::PixelRect area = render::PixelRect::covering(*bounds);
  if (area.isEmpty()) return render::Image();
  render::Image image(area.width, area.height);
  cairo_t* cr = cairo_create(image.surface());
  cairo_translate(cr, -area.x, -area.y);
  const cairo_matrix_t m = render::CairoMatrix::from(matrix);
  cairo_transform(cr, &m);
  painter.paintWithEffects(cr, object);
  cairo_destroy(cr);
  return image;
}

}  // namespace runtime::display
