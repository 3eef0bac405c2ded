/*
 * Finds display objects by the "_"-separated parts of their names and swaps a child for an entity.
 * getNameParts() is the base of the tag, id, name and prefix searches, which read the owner's
 * child list anew on each call. The children_ map is separate: it holds what storeChildren() put
 * there and is not updated when replaceChild() removes a child. Wrong arguments to replaceChild()
 * and the index methods end in incompatible(), while the searches just skip what does not fit.
 */
#include "game_engine/entity/Container.h"

#include <algorithm>
#include <charconv>

#include "game_engine/entity/Entity.h"
#include "game_engine/error/ErrorHandler.h"
#include "game_engine/error/ErrorMethodIncompatibleParameters.h"
#include "game_engine/error/GameError.h"
#include "game_engine/util/Class.h"
#include "game_engine/util/Util.h"

namespace game_engine::entity {

namespace {

using runtime::display::DisplayObject;
using runtime::display::DisplayObjectContainer;
using runtime::display::MovieClip;

bool contains(const std::vector<std::string>& parts, std::string_view part) {
  return std::find(parts.begin(), parts.end(), part) != parts.end();
}

// A part that is a whole number, as the engine reads ids; an empty part is 0.
std::optional<std::int64_t> idOf(std::string_view part) {
  // So "hat_", which splits into "hat" and an empty part, has the single id 0.
  if (part.empty()) return 0;
  std::int64_t value = 0;
  // from_chars does not accept a leading plus, so it is stepped over here and "+7" reads as 7.
  const char* begin = part.data() + (part.front() == '+' ? 1 : 0);
  const char* end = part.data() + part.size();
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Rejects a number too large for 64 bits, trailing text as in "7a", and a lone "+", which leaves
  // nothing to read.
  if (error != std::errc() || stop != end || begin == end) return std::nullopt;
  return value;
}

void collectByName(const DisplayObjectContainer& node, std::string_view name,
                   Container::Objects& found) {
  for (const auto& child : node.children()) {
    // Only movie clips are searched inside; another kind of container can match by its own name,
    // but its children are not visited.
    if (auto clip = std::dynamic_pointer_cast<MovieClip>(child)) collectByName(*clip, name, found);
    // The whole name is compared as well because a text with "_" in it, such as "hat_3", can never
    // equal a single part.
    if (child->name() == name || contains(Container::getNameParts(child->name()), name)) {
      found.push_back(child);
    }
  }
}

// Callers go on without a return after this call, so it must not come back to them.
[[noreturn]] void incompatible(const DisplayObject& object, const char* method) {
  game_engine::error::GameError::throwError(
      game_engine::error::ErrorMethodIncompatibleParameters(object, method));
}

}  // namespace

std::string Container::join(const std::vector<std::string>& parts) {
  std::string name;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) name += NAME_SEP;
    name += parts[i];
  }
  return name;
}

std::vector<std::string> Container::getNameParts(std::string_view name) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = name.find(NAME_SEP, from);
    // Neighbouring separators give an empty part: "hat__3" becomes "hat", "" and "3". An empty
    // name gives one empty part, so the result is never an empty list.
    parts.emplace_back(name.substr(from, at == std::string_view::npos ? at : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

std::vector<std::string> Container::getNameParts(const DisplayObject& object) {
  return getNameParts(object.name());
}

std::vector<std::int64_t> Container::getIdParts(std::string_view name) {
  std::vector<std::int64_t> ids;
  for (const auto& part : getNameParts(name)) {
    if (const auto id = idOf(part)) ids.push_back(*id);
  }
  return ids;
}

std::vector<std::int64_t> Container::getIdParts(const DisplayObject& object) {
  return getIdParts(object.name());
}

bool Container::hasTag(std::string_view name, std::string_view tag) {
  return contains(getNameParts(name), tag);
}

bool Container::hasTag(const DisplayObject& object, std::string_view tag) {
  return hasTag(object.name(), tag);
}

void Container::makeVisible(const Objects& collection, bool withPlay) {
  for (const auto& object : collection) {
    auto clip = std::dynamic_pointer_cast<MovieClip>(object);
    if (!clip) continue;
    clip->setVisible(true);
    if (withPlay) clip->play();
  }
}

void Container::makeInvisible(const Objects& collection) {
  for (const auto& object : collection) {
    auto clip = std::dynamic_pointer_cast<MovieClip>(object);
    if (!clip) continue;
    // Stopped as well as hidden, since a clip that is merely invisible would go on playing.
    clip->stop();
    clip->setVisible(false);
  }
}

void Container::addBoundingBox(const Objects& collection, double alpha, std::uint32_t colour) {
  for (const auto& object : collection) {
    if (auto sprite = std::dynamic_pointer_cast<runtime::display::Sprite>(object)) {
      util::Util::applyBoundingBox(*sprite, alpha, colour);
    }
  }
}

std::shared_ptr<MovieClip> Container::getChildByType(const std::string& className) const {
  const auto type = util::Class::known(className);
  if (!type) return nullptr;
  for (const auto& child : mc_.children()) {
    auto clip = std::dynamic_pointer_cast<MovieClip>(child);
    if (clip && type->isInstance(runtime::value::Value(clip))) return clip;
  }
  return nullptr;
}

std::shared_ptr<MovieClip> Container::getChildbyName(std::string_view name) const {
  const auto found = getChildrenByName(name);
  // The static cast holds because the unnumbered search collects nothing but movie clips.
  return found.empty() ? nullptr : std::static_pointer_cast<MovieClip>(found.front());
}

Container::Objects Container::getChildrenByName(std::string_view name, bool numbered,
                                                int start) const {
  Objects found;
  if (numbered) {
    // With hat_1, hat_2 and hat_4 present, a start of 1 finds the first two, and a start of 3
    // finds none. Children of any kind count here, whereas the search below keeps only clips.
    for (std::int64_t id = start;; ++id) {
      auto child = grab(name, id);
      if (!child) break;
      found.push_back(std::move(child));
    }
    return found;
  }
  for (const auto& child : mc_.children()) {
    if (std::dynamic_pointer_cast<MovieClip>(child) && contains(getNameParts(*child), name)) {
      found.push_back(child);
    }
  }
  return found;
}

Container::Objects Container::getChildrenByNameRec(std::string_view name) const {
  Objects found;
  collectByName(mc_, name, found);
  return found;
}

Container::Objects Container::getChildrenByPrefix(
    std::initializer_list<std::string_view> texts) const {
  std::vector<std::string> prefix;
  for (const auto text : texts) {
    for (auto& part : getNameParts(text)) prefix.push_back(std::move(part));
  }
  Objects found;
  for (const auto& child : mc_.children()) {
    const auto parts = getNameParts(*child);
    // The size test comes first, as std::equal would otherwise read past the end of a shorter
    // name. The parts "hat" and "red" match "hat_red_2" but neither "hat" nor "hat_redder".
    if (parts.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), parts.begin())) {
      found.push_back(child);
    }
  }
  return found;
}

void Container::replaceChild(const DisplayObject& clip, const std::shared_ptr<Entity>& entity) {
  if (clip.parent() != &mc_ || !entity) incompatible(mc_, "replaceChild");
  // The index and the placement are read before the removal, which takes the clip out of the list
  // and may drop the last reference to it.
  const int index = mc_.getChildIndex(&clip);
  entity->setX(clip.x());
  entity->setY(clip.y());
  entity->setScaleX(clip.scaleX());
  entity->setScaleY(clip.scaleY());
  entity->setRotation(clip.rotation());
  mc_.removeChild(&clip);
  entity->setToCreate(false);
  // Replacing the last of three children gives index 2 with two left, which appends the entity.
  // The clamp keeps the index in range if the list has become shorter still.
  mc_.addChildAt(entity, std::min(index, mc_.numChildren()));
}

bool Container::replaceChildByName(std::string_view name, const std::shared_ptr<Entity>& entity) {
  // This pointer keeps the clip alive while replaceChild() removes it and still reads through its
  // reference.
  const auto clip = mc_.getChildByName(name);
  if (clip) replaceChild(*clip, entity);
  return clip != nullptr;
}

int Container::indexBound(const Objects& clips, const char* method, bool highest) const {
  // An empty list has no highest or lowest index, so it counts as a wrong argument.
  if (clips.empty()) incompatible(mc_, method);
  // Both starting values lie just outside the valid indexes, so the first clip replaces them:
  // clips at 4 and 2 give 4 as the highest and 2 as the lowest.
  int bound = highest ? -1 : mc_.numChildren();
  for (const auto& clip : clips) {
    if (!clip || clip->parent() != &mc_) incompatible(mc_, method);
    const int index = mc_.getChildIndex(clip.get());
    bound = highest ? std::max(bound, index) : std::min(bound, index);
  }
  return bound;
}

int Container::getMaxIndex(const Objects& clips) const {
  return indexBound(clips, "getMaxIndex", true);
}

int Container::getMinIndex(const Objects& clips) const {
  return indexBound(clips, "getMinIndex", false);
}

int Container::storeChildren(const Objects& children,
                             const std::function<bool(const DisplayObject&)>& type) {
  int added = 0;
  for (const auto& child : children) {
    // Null pointers and objects with another parent are passed over silently here, unlike in
    // indexBound().
    if (!child || child->parent() != &mc_ || (type && !type(*child))) continue;
    // The second member is true just for a new name. Two children both called "hat" add 1 to the
    // count, and the later one is kept.
    added += children_.insert_or_assign(child->name(), child).second ? 1 : 0;
  }
  return added;
}

int Container::storeChildren(const std::vector<std::string>& names,
                             const std::function<bool(const DisplayObject&)>& type) {
  Objects children;
  // All names are looked up before anything is stored, so a missing one leaves the map as it was.
  for (const auto& name : names) children.push_back(error::ErrorHandler::getChildByName(mc_, name));
  return storeChildren(children, type);
}

}  // namespace game_engine::entity
