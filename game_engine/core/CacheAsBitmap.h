#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace runtime::display {
class MovieClip;
}

namespace game_engine::core {

// Keeps the clips tagged "cache" in an entity's subtree as pictures for a unit's life: the
// renderer then composes them instead of drawing their art again.
class CacheAsBitmap {
 public:
  static constexpr std::string_view TAG = "cache";

  // Switches caching on for the tagged clips, depth first, each clip after its descendants and
  // the entity itself last.
  explicit CacheAsBitmap(runtime::display::MovieClip& entity);

  // Switches caching off for each remembered clip that still has a parent and takes it out of
  // that parent; then forgets them.
  void deleteAll();

  std::size_t size() const { return cached_.size(); }

 private:
  std::vector<std::weak_ptr<runtime::display::MovieClip>> cached_;
};

}  // namespace game_engine::core
