#include "runtime/system/Player.h"

#include <cairo.h>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/system/NativeApplication.h"

namespace runtime::system {

namespace {

void applyMatrix(cairo_t* cr, const geom::Matrix& m) {
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_transform(cr, &matrix);
}

void paintTree(cairo_t* cr, const display::DisplayObject& object) {
  if (!object.visible() || object.maskedObject() || object.alpha() <= 0) return;
  cairo_save(cr);
  applyMatrix(cr, object.transformMatrix());
  const bool group = object.alpha() < 1;
  if (group) cairo_push_group(cr);
  object.paintContent(cr);
  if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
    for (const auto& child : container->children()) paintTree(cr, *child);
  }
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, object.alpha());
  }
  cairo_restore(cr);
}

}  // namespace

Player::Player(Clock& clock, int stageWidth, int stageHeight)
    : stage_(std::make_shared<display::Stage>(stageWidth, stageHeight)),
      loop_(clock),
      input_(scene()) {
  loop_.makeCurrent();
  loop_.setFrameRate(stage_->frameRate());
  stage_->setFrameRateHandler([this](double rate) { loop_.setFrameRate(rate); });
  loop_.setTimelines([this] { stage_->advanceTimelines(); });
  NativeApplication::instance()->installUncaughtErrorSink();
}

Player::~Player() { stage_->setFrameRateHandler({}); }

InputRouter::Scene Player::scene() {
  return {
      .hitTest = [this](const geom::Point& p) -> InputRouter::Target {
        if (auto target = stage_->inputTargetAt(p)) return target;
        return stage_;
      },
      .toLocal =
          [](events::EventDispatcher& target, const geom::Point& p) {
            const auto* object = dynamic_cast<display::DisplayObject*>(&target);
            return object ? object->globalToLocal(p) : p;
          },
      .keyTarget = [this]() -> InputRouter::Target {
        if (auto focus = stage_->focus()) return focus;
        return stage_;
      },
      .application = [] { return NativeApplication::instance(); },
      .backDefault = [] { NativeApplication::instance()->exit(0); },
      .pointerMoved = [this](const geom::Point& p) { stage_->setPointer(p); },
  };
}

void Player::setWindowSize(int width, int height) { stage_->setWindowSize(width, height); }

render::Image Player::picture() {
  render::Image image(stage_->windowWidth(), stage_->windowHeight());
  // The stage's colour, white, also fills the borders that the scale mode leaves.
  image.fill(0xFFFFFFFF);
  cairo_t* cr = cairo_create(image.surface());
  applyMatrix(cr, stage_->stageToWindow());
  paintTree(cr, *stage_);
  cairo_destroy(cr);
  return image;
}

}  // namespace runtime::system
