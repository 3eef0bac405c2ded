#pragma once

#include <optional>

#include "runtime/driver/InstancePath.h"

namespace runtime::driver {

// A point of a driver script: stage coordinates, or an instance's centre (plus its offset).
struct ScriptPosition {
  std::optional<InstancePath> path;
  double x = 0;
  double y = 0;
};

}  // namespace runtime::driver
