/*
 * Composes the text of a package failure at construction and keeps both names beside it.
 */
#include "runtime/module/PackageError.h"

#include <utility>

namespace runtime::module {

namespace {

std::string describe(const std::string& package, const std::string& entry,
                     const std::string& reason) {
  std::string text = "package \"" + package + "\"";
  if (!entry.empty()) text += ", entry \"" + entry + "\"";
  return text + ": " + reason;
}

}  // namespace

// The base class is initialised first, so describe() reads both names before they are moved from.
PackageError::PackageError(std::string package, std::string entry, const std::string& reason)
    : std::runtime_error(describe(package, entry, reason)),
      package_(std::move(package)),
      entry_(std::move(entry)) {}

}  // namespace runtime::module
