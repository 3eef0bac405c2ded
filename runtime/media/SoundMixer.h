#pragma once

#include "runtime/media/SoundTransform.h"

namespace runtime::media {

// The global controls of the current AudioEngine.
class SoundMixer {
 public:
  SoundMixer() = delete;

  static void stopAll();
  static SoundTransform soundTransform();
  // Applies to every channel, the playing ones at once.
  static void setSoundTransform(const SoundTransform& transform);
};

}  // namespace runtime::media
