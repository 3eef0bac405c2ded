#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"

namespace game_engine::entity {

class Entity;

// Finds an entity's children by the engine's naming convention: a name is split at every "_"
// into parts; a part that is a given word is a tag ("cache", "mef", "item"), a part that reads
// as a whole number is an id. Lookups that find nothing give null or an empty list.
class Container {
 public:
  static constexpr const char* NAME_SEP = "_";

  using Objects = std::vector<std::shared_ptr<runtime::display::DisplayObject>>;
  using Clips = std::vector<std::shared_ptr<runtime::display::MovieClip>>;

  explicit Container(runtime::display::DisplayObjectContainer& owner) : mc_(owner) {}

  // The parts' text joined with "_": constructName("hat", 3) is "hat_3".
  template <class... Parts>
  static std::string constructName(const Parts&... parts) {
    return join({partText(parts)...});
  }
  static std::vector<std::string> getNameParts(std::string_view name);
  static std::vector<std::string> getNameParts(const runtime::display::DisplayObject& object);
  // The parts that read as whole numbers; an empty part reads as 0.
  static std::vector<std::int64_t> getIdParts(std::string_view name);
  static std::vector<std::int64_t> getIdParts(const runtime::display::DisplayObject& object);
  static bool hasTag(std::string_view name, std::string_view tag);
  static bool hasTag(const runtime::display::DisplayObject& object, std::string_view tag);
  static void makeVisible(const Objects& collection, bool withPlay = false);
  static void makeInvisible(const Objects& collection);
  // A filled box over the bounds of every sprite in the collection (the toolbox's).
  static void addBoundingBox(const Objects& collection, double alpha = 0,
                             std::uint32_t colour = 0xFF0000);

  // The direct child named by the joined parts, or null.
  template <class... Parts>
  std::shared_ptr<runtime::display::DisplayObject> grab(const Parts&... parts) const {
    return mc_.getChildByName(constructName(parts...));
  }
  std::shared_ptr<runtime::display::MovieClip> getChildbyName(std::string_view name) const;
  // Without numbered: the direct child clips whose name parts hold the name. With it: the
  // children name_start, name_start+1, ... up to the first one missing.
  Objects getChildrenByName(std::string_view name, bool numbered = false, int start = 1) const;
  // Depth first, a clip's matches before the clip: every object whose name parts hold the name
  // or whose name is the name.
  Objects getChildrenByNameRec(std::string_view name) const;
  // The direct children whose first name parts are the prefix's parts (all given texts split
  // at "_" into one list).
  Objects getChildrenByPrefix(std::initializer_list<std::string_view> texts) const;

  template <class T>
  std::vector<std::shared_ptr<T>> getChildrenByType() const {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& child : mc_.children()) {
      if (auto typed = std::dynamic_pointer_cast<T>(child)) found.push_back(typed);
    }
    return found;
  }
  template <class T>
  std::shared_ptr<T> getChildByType() const {
    for (const auto& child : mc_.children()) {
      if (auto typed = std::dynamic_pointer_cast<T>(child)) return typed;
    }
    return nullptr;
  }
  // The first direct child clip of the class known by that qualified name; none for a name that
  // names no class.
  std::shared_ptr<runtime::display::MovieClip> getChildByType(const std::string& className) const;
  template <class T>
  int getNumChildrenType() const {
    return static_cast<int>(getChildrenByType<T>().size());
  }
  template <class T>
  std::vector<std::shared_ptr<T>> getChildrenByNameAndType(std::string_view name) const {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& child : getChildrenByName(name)) {
      if (auto typed = std::dynamic_pointer_cast<T>(child)) found.push_back(typed);
    }
    return found;
  }
  template <class T>
  bool hasChildNameType(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(mc_.getChildByName(name)) != nullptr;
  }
  // Descendants depth first, a container's matches before the container itself.
  template <class T>
  std::vector<std::shared_ptr<T>> getChildrenByTypeRecursively() const {
    std::vector<std::shared_ptr<T>> found;
    collectByType<T>(mc_, found);
    return found;
  }

  // Puts the entity in place of the clip, a direct child: same position, scale, rotation and
  // index. Anything else is a fault of the game's build and ends the program.
  void replaceChild(const runtime::display::DisplayObject& clip,
                    const std::shared_ptr<Entity>& entity);
  template <class T>
  bool replaceChildByType(const std::shared_ptr<Entity>& entity) {
    const auto clip = getChildByType<T>();
    if (clip) replaceChild(*clip, entity);
    return clip != nullptr;
  }
  bool replaceChildByName(std::string_view name, const std::shared_ptr<Entity>& entity);

  // The highest and lowest child index among the clips, which must be direct children.
  int getMaxIndex(const Objects& clips) const;
  int getMinIndex(const Objects& clips) const;

  // Stores each direct child under its name (a name is looked up first; a missing one ends the
  // program) when it passes the type test; returns how many new names were stored.
  int storeChildren(const Objects& children,
                    const std::function<bool(const runtime::display::DisplayObject&)>& type = {});
  int storeChildren(const std::vector<std::string>& names,
                    const std::function<bool(const runtime::display::DisplayObject&)>& type = {});
  const std::map<std::string, std::shared_ptr<runtime::display::DisplayObject>>& children() const {
    return children_;
  }

 private:
  static std::string partText(std::string_view part) { return std::string(part); }
  static std::string partText(std::int64_t part) { return std::to_string(part); }
  static std::string join(const std::vector<std::string>& parts);

  template <class T>
  static void collectByType(const runtime::display::DisplayObjectContainer& node,
                            std::vector<std::shared_ptr<T>>& found) {
    for (const auto& child : node.children()) {
      if (auto inner = std::dynamic_pointer_cast<runtime::display::DisplayObjectContainer>(child)) {
        collectByType<T>(*inner, found);
      }
      if (auto typed = std::dynamic_pointer_cast<T>(child)) found.push_back(typed);
    }
  }
  int indexBound(const Objects& clips, const char* method, bool highest) const;

  runtime::display::DisplayObjectContainer& mc_;
  std::map<std::string, std::shared_ptr<runtime::display::DisplayObject>> children_;
};

}  // namespace game_engine::entity
