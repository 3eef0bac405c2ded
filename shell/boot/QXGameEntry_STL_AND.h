#pragma once

#include "shell/boot/QXGameEntry.h"

namespace shell::boot {

// Loads the host module "frame02.swf" while the intro plays and boots once both the module has
// loaded and the intro has shown its last frame, in whichever order they come.
class QXGameEntry_STL_AND : public QXGameEntry {
 public:
  static constexpr const char* HOST_MODULE = "frame02.swf";
  static constexpr const char* MANIFEST = "res.txt";

  using QXGameEntry::QXGameEntry;

  bool frame01Loaded() const { return frame01Loaded_; }

 protected:
  void onPreloadVideoLoaded() override;
  void onVideoLastFrame() override;

 private:
  void requestBoot();

  bool frame01Loaded_ = false;
  bool animationEnd_ = false;
};

}  // namespace shell::boot
