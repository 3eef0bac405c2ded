/*
 * Forwards each call to the AudioEngine that is current at that moment and keeps no state of its
 * own.
 */
#include "runtime/media/SoundMixer.h"

#include "runtime/media/AudioEngine.h"

namespace runtime::media {

void SoundMixer::stopAll() { AudioEngine::current()->stopAll(); }

SoundTransform SoundMixer::soundTransform() { return AudioEngine::current()->soundTransform(); }

void SoundMixer::setSoundTransform(const SoundTransform& transform) {
  AudioEngine::current()->setSoundTransform(transform);
}

}  // namespace runtime::media
