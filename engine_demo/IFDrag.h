#pragma once

#include <functional>
#include <optional>

#include "game_engine/item/ItemFunctionality.h"
#include "runtime/events/Lifetime.h"
#include "runtime/events/Listener.h"
#include "runtime/geom/Rectangle.h"

namespace engine_demo {

// Lets the player carry an item with the pointer, within an area of its parent; when let go,
// it tells where the item landed.
class IFDrag : public game_engine::item::ItemFunctionality {
 public:
  static constexpr const char* TYPE = "drag";
  using Dropped = std::function<void(const runtime::geom::Point& where)>;

  explicit IFDrag(std::optional<runtime::geom::Rectangle> area = std::nullopt);

  void activate() override;
  void deActivate() override;
  void onDropped(Dropped dropped) { dropped_ = std::move(dropped); }
  bool dragging() const { return dragging_; }

 private:
  void grab();
  void letGo();

  std::optional<runtime::geom::Rectangle> area_;
  Dropped dropped_;
  bool dragging_ = false;
  runtime::events::ListenerRef down_;
  runtime::events::ListenerRef up_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace engine_demo
