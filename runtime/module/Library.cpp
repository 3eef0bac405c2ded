/*
 * Collects the asset files that symbols name, without duplicates, and maps timeline names back to
 * symbols.
 */
#include "runtime/module/Library.h"

#include <variant>

namespace runtime::module {

std::set<std::string> Library::assets() const {
  std::set<std::string> files;
  for (const auto& [name, symbol] : symbols) {
    std::visit(
        [&](const auto& content) {
          if constexpr (requires { content.file; }) files.insert(content.file);
        },
        symbol.content);
  }
  return files;
}

// May return a reference to the argument itself, so the argument must outlive the result.
const std::string& Library::symbolOf(const std::string& timelineName) const {
  auto found = placed.find(timelineName);
  return found == placed.end() ? timelineName : found->second.symbol;
}

}  // namespace runtime::module
