#pragma once

#include <stdexcept>
#include <string>

namespace runtime::driver {

// A failed driver step or a script that cannot be read. The text names the script file and
// line, the step, and the instance path involved: "run.txt:4: tap //go: no visible //go".
class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace runtime::driver
