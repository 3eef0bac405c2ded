#pragma once

#include <optional>

#include "runtime/system/InstancePath.h"

namespace runtime::system {

// A point of a driver script: stage coordinates, or an instance's centre (plus its offset).
struct ScriptPosition {
  std::optional<InstancePath> path;
  double x = 0;
  double y = 0;
};

}  // namespace runtime::system
