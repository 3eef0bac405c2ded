#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::driver {

// A driver script's way of naming a display object: "/a/b" walks instance names down from the
// stage; "//a" is the first visible instance named a anywhere on the stage (topmost first) and
// "//a/b" its child b; "@DX,DY" after the path offsets the point from the object's centre.
struct InstancePath {
  bool anywhere = false;
  std::vector<std::string> names;
  double offsetX = 0;
  double offsetY = 0;
  std::string text;

  // None when the text is not a path; `error` then says why.
  static std::optional<InstancePath> parse(std::string_view text, std::string& error);
};

}  // namespace runtime::driver
