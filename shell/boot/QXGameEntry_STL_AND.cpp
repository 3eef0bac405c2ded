/*
 * Joins two waits on the hooks of its base. Each sets one flag and calls requestBoot, which gets
 * past its check only when the later one has come; a module that fails to load leaves its flag
 * false, so boot is never called.
 */
#include "shell/boot/QXGameEntry_STL_AND.h"

#include "resources/Res.h"
#include "resources/ResManager.h"

namespace shell::boot {

void QXGameEntry_STL_AND::onPreloadVideoLoaded() {
  std::weak_ptr<QXGameEntry_STL_AND> weak =
      std::static_pointer_cast<QXGameEntry_STL_AND>(shared_from_this());
  const auto module = resources::ResManager::getResAsync(
      HOST_MODULE, [weak](const std::shared_ptr<resources::Res>&) {
        if (auto entry = weak.lock()) {
          entry->frame01Loaded_ = true;
          entry->requestBoot();
        }
      });
  module->onFailure([weak](const std::string& reason) {
    if (auto entry = weak.lock()) entry->loadFailed(HOST_MODULE, reason);
  });
}

void QXGameEntry_STL_AND::onVideoLastFrame() {
  // The base's flag of the same name is private to it, so this class keeps its own.
  animationEnd_ = true;
  requestBoot();
}

void QXGameEntry_STL_AND::requestBoot() {
  if (frame01Loaded_ && animationEnd_) boot(MANIFEST);
}

}  // namespace shell::boot
