/*
 * Looks the text up through Locale::get and returns the result.
 */
#include "resources/i18n.h"

#include "resources/Locale.h"

namespace resources {

std::string i18n(std::string_view text) { return Locale::get(text); }

}  // namespace resources
