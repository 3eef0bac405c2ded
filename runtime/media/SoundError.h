#pragma once

#include <stdexcept>
#include <string>

namespace runtime::media {

// A sound that cannot be decoded or played; the message names the sound and the fault.
class SoundError : public std::runtime_error {
 public:
  explicit SoundError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace runtime::media
