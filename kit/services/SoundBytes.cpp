/*
 * Stores the compressed bytes and their name unchanged, without checking or decoding them.
 */
#include "kit/services/SoundBytes.h"

namespace kit::services {

SoundBytes::SoundBytes(std::string name, std::vector<std::uint8_t> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {}

}  // namespace kit::services
