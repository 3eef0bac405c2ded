#pragma once

#include <string>
#include <vector>

namespace resources {

// A directory of the in-memory file table: its children's full paths in the order added.
class Directory {
 public:
  // False when the child was already listed.
  bool add(const std::string& path);
  const std::vector<std::string>& children() const { return children_; }

 private:
  std::vector<std::string> children_;
};

}  // namespace resources
