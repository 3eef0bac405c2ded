#pragma once

#include <optional>
#include <string_view>

namespace game {

// The number that ends an instance name: "dress12" gives 12. With a prefix, the name is that
// prefix and the digits only ("facc3" after "facc"; "facc3x" and "lbtn3" give none).
std::optional<int> instanceNumber(std::string_view name, std::string_view prefix = {});

}  // namespace game
