#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value/Object.h"

namespace kit::services {

// Compressed sound data (WAV or Ogg Vorbis) as a sound source: decoded on each play.
class SoundBytes : public runtime::value::Object {
 public:
  SoundBytes(std::string name, std::vector<std::uint8_t> bytes);

  const std::string& name() const { return name_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kit::services
