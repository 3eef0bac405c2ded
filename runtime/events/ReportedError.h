#pragma once

#include <stdexcept>
#include <string>

namespace runtime::events {

// An error that the code raising it has already said to the person running the program. It is
// thrown only to unwind the handler that raised it, so the uncaught-error sink does not say it
// again.
class ReportedError : public std::runtime_error {
 public:
  explicit ReportedError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace runtime::events
