/*
 * Finds where a span's instance stands on a frame by walking its keys in frame order. Each key is
 * first completed from the placement before it, so blending works on two full placements.
 */
#include "runtime/display/ClipSymbol.h"

namespace runtime::display {

namespace {

using Placement = ClipSymbol::Placement;

Placement applyKey(Placement p, const ClipSymbol::Key& key) {
  p.x = key.x.value_or(p.x);
  p.y = key.y.value_or(p.y);
  p.scaleX = key.scaleX.value_or(p.scaleX);
  p.scaleY = key.scaleY.value_or(p.scaleY);
  p.rotation = key.rotation.value_or(p.rotation);
  p.alpha = key.alpha.value_or(p.alpha);
  return p;
}

Placement lerp(const Placement& a, const Placement& b, double t) {
  auto mix = [t](double from, double to) { return from + (to - from) * t; };
  return {mix(a.x, b.x),
          mix(a.y, b.y),
          mix(a.scaleX, b.scaleX),
          mix(a.scaleY, b.scaleY),
          mix(a.rotation, b.rotation),
          mix(a.alpha, b.alpha)};
}

}  // namespace

Placement ClipSymbol::Span::placementAt(int frame) const {
  int fromFrame = firstFrame;
  Placement from = base;
  for (const auto& [keyFrame, key] : keys) {
    Placement to = applyKey(from, key);
    if (keyFrame <= fromFrame) {
      // A key on (or before) the first frame replaces the base.
      from = to;
      continue;
    }
    if (frame <= fromFrame) return from;
    // Here keyFrame > fromFrame, so the divisor is at least 1. With keys on frames 1 and 11 moving
    // x from 0 to 100, frame 6 gives 5 / 10 and x = 50.
    if (frame < keyFrame)
      return lerp(from, to, static_cast<double>(frame - fromFrame) / (keyFrame - fromFrame));
    fromFrame = keyFrame;
    from = to;
  }
  return from;
}

}  // namespace runtime::display
