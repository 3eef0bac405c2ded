#pragma once

#include <string_view>

namespace runtime::driver {

// Reads a whole token as a finite decimal number ("12", "-3.5", "+2"); false otherwise.
bool parseScriptNumber(std::string_view text, double& value);

}  // namespace runtime::driver
