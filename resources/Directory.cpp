/*
 * Keeps child paths unique by a linear search, so their order of arrival survives.
 */
#include "resources/Directory.h"

#include <algorithm>

namespace resources {

bool Directory::add(const std::string& path) {
  if (std::find(children_.begin(), children_.end(), path) != children_.end()) return false;
  children_.push_back(path);
  return true;
}

}  // namespace resources
