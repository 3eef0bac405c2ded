#pragma once

#include <stdexcept>
#include <string>

namespace runtime::render {

// A picture that cannot be decoded, is over the size limit, or cannot be encoded.
class ImageError : public std::runtime_error {
 public:
  explicit ImageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace runtime::render
