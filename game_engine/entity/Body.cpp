/*
 * Picks out a body's items by name and stops or hides them as a group; getItems() searches the
 * children anew on each call, so items added later are included.
 */
#include "game_engine/entity/Body.h"

#include <typeinfo>

#include "game_engine/util/Util.h"

namespace game_engine::entity {

using runtime::display::MovieClip;

void Body::construct() {
  Entity::construct();
  stop();
  set_recursive_awareness(true);
}

Container::Objects Body::getElementsByName(std::string_view text) const {
  Container::Objects found;
  for (const auto& child : children()) {
    // A plain substring search, unlike Container's tags: "myitems" matches "item" just as "item_3"
    // does.
    if (child->name().find(text) != std::string::npos) found.push_back(child);
  }
  return found;
}

Container::Clips Body::getItems() const {
  Container::Clips items;
  for (const auto& child : getElementsByName(ITEM_TAG)) {
    if (auto clip = std::dynamic_pointer_cast<MovieClip>(child)) items.push_back(clip);
  }
  return items;
}

void Body::hideItems() {
  for (const auto& item : getItems()) {
    item->setAlpha(0);
    item->stop();
  }
}

void Body::stopItems() {
  for (const auto& item : getItems()) item->stop();
}

void Body::replaceBody(const std::shared_ptr<Body>& other) {
  if (!other) return;
  if (auto* owner = dynamic_cast<Entity*>(other->parent())) {
    // This body must already be owned by a shared_ptr, or shared_from_this() throws.
    owner->container().replaceChild(*other, std::static_pointer_cast<Entity>(shared_from_this()));
  }
}

std::shared_ptr<Body> Body::clone() const {
  auto copy = Entity::make<Body>();
  // The exact class is compared, so a derived body gives a plain Body with nothing copied into it.
  if (typeid(*this) == typeid(Body)) util::Util::clone(*this, *copy);
  return copy;
}

}  // namespace game_engine::entity
