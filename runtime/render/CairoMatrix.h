#pragma once

#include <cairo.h>

#include "runtime/geom/Matrix.h"

namespace runtime::render {

// Conversions between the display tree's matrices and cairo's; both map (x, y) to
// (a x + c y + tx, b x + d y + ty).
struct CairoMatrix {
  static cairo_matrix_t from(const geom::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
  static geom::Matrix to(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }
};

}  // namespace runtime::render
