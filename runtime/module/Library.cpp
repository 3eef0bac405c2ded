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

}  // namespace runtime::module
