#pragma once

#include <stdexcept>

namespace runtime::value {

// A JSON text that is malformed or nested deeper than allowed.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace runtime::value
