#pragma once

#include "shell/boot/QXGameEntry_STL_AND.h"

namespace shell::boot {

// The base the entry class names; it adds nothing.
class TargetEntry : public QXGameEntry_STL_AND {
 public:
  using QXGameEntry_STL_AND::QXGameEntry_STL_AND;
};

}  // namespace shell::boot
