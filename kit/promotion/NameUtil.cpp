/*
 * Builds a dotted path by climbing from the object through its parents, then writing the collected
 * names in reverse.
 */
#include "kit/promotion/NameUtil.h"

#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

namespace kit::promotion {

std::optional<std::string> NameUtil::displayObjectToString(
    const runtime::display::DisplayObject* object) {
  std::vector<const std::string*> parts;
  for (const runtime::display::DisplayObject* at = object; at; at = at->parent()) {
    const auto* parent = at->parent();
    // The stage's own child is left out too: a button in a menu in the root gives "menu.button".
    if (parent && dynamic_cast<const runtime::display::Stage*>(parent)) break;
    parts.push_back(&at->name());
  }
  if (parts.empty()) return std::nullopt;
  std::string path;
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (part != parts.rbegin()) path += '.';
    path += **part;
  }
  return path;
}

}  // namespace kit::promotion
