/*
 * Stores the reason text, the only state this backend keeps.
 */
#include "runtime/media/SilentAudioBackend.h"

namespace runtime::media {

SilentAudioBackend::SilentAudioBackend(std::string reason) : reason_(std::move(reason)) {}

}  // namespace runtime::media
