#pragma once

#include "runtime/display/DisplayObject.h"

namespace runtime::display {

// A display object that can take pointer and key input. With mouseEnabled off it
// takes none: pointer input passes through it to what lies below.
class InteractiveObject : public DisplayObject {
 public:
  const InteractiveObject* asInteractive() const override { return this; }

  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }

 private:
  bool mouseEnabled_ = true;
};

}  // namespace runtime::display
