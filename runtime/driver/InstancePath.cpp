/*
 * Turns a script's path text into the instance names to walk and an optional offset, taking the
 * offset off first and stopping with a message at the first part that does not fit.
 */
#include "runtime/driver/InstancePath.h"

#include "runtime/driver/ScriptNumber.h"
#include "runtime/driver/shownText.h"

namespace runtime::driver {

std::optional<InstancePath> InstancePath::parse(std::string_view text, std::string& error) {
  InstancePath path;
  path.text = std::string(text);
  std::string_view names = text;
  // The first @ ends the names, so an instance name cannot contain one.
  if (const auto at = text.find('@'); at != std::string_view::npos) {
    names = text.substr(0, at);
    const std::string_view offset = text.substr(at + 1);
    const auto comma = offset.find(',');
    if (comma == std::string_view::npos ||
        !parseScriptNumber(offset.substr(0, comma), path.offsetX) ||
        !parseScriptNumber(offset.substr(comma + 1), path.offsetY)) {
      error = "bad offset in '" + shownText(text) + "' (expected @DX,DY)";
      return std::nullopt;
    }
  }
  // Tested before the single slash, which "//a" would also match.
  if (names.starts_with("//")) {
    path.anywhere = true;
    names.remove_prefix(2);
  } else if (names.starts_with("/")) {
    names.remove_prefix(1);
  } else {
    error = "'" + shownText(text) + "' is not an instance path (it starts with / or //)";
    return std::nullopt;
  }
  // Splits "a/b" into a, then b. An empty piece is refused, so "/", "/a/" and "/a//b" all fail.
  while (true) {
    const auto slash = names.find('/');
    const std::string_view name = names.substr(0, slash);
    if (name.empty()) {
      error = "empty instance name in '" + shownText(text) + "'";
      return std::nullopt;
    }
    path.names.emplace_back(name);
    if (slash == std::string_view::npos) break;
    names.remove_prefix(slash + 1);
  }
  return path;
}

}  // namespace runtime::driver
