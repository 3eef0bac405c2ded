#pragma once

#include <memory>

#include "runtime/module/Package.h"
#include "shell/boot/TargetEntry.h"

namespace shell::boot {

// The program's entry object: holds the intro module embedded in the executable and hands it
// to its bases. Made with the stage already known; start-up goes on once it is on the stage.
class qxsdk_GTMain : public TargetEntry {
 public:
  qxsdk_GTMain(runtime::display::Stage& stage,
               std::shared_ptr<const runtime::module::Package::Bytes> video);

  const std::shared_ptr<const runtime::module::Package::Bytes>& video() const { return video_; }

 private:
  std::shared_ptr<const runtime::module::Package::Bytes> video_;
};

}  // namespace shell::boot
