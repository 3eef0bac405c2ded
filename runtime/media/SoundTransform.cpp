/*
 * Combines a channel's transform with the global one: volumes multiply (0.5 and 0.5 give 0.25),
 * pans add and are clamped, so 0.7 and 0.6 give 1.
 */
#include "runtime/media/SoundTransform.h"

#include <algorithm>

namespace runtime::media {

SoundTransform SoundTransform::under(const SoundTransform& global) const {
  return {volume * global.volume, std::clamp(pan + global.pan, -1.0, 1.0)};
}

}  // namespace runtime::media
