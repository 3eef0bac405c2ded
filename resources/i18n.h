#pragma once

#include <string>
#include <string_view>

namespace resources {

// A kit text through the translation table (Locale::get).
std::string i18n(std::string_view text);

}  // namespace resources
