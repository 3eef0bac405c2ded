#pragma once

#include <stdexcept>
#include <string>

namespace runtime::module {

// A package that cannot be used: names the package and, where one is at fault, the entry.
class PackageError : public std::runtime_error {
 public:
  PackageError(std::string package, std::string entry, const std::string& reason);

  const std::string& package() const { return package_; }
  const std::string& entry() const { return entry_; }

 private:
  std::string package_;
  std::string entry_;
};

}  // namespace runtime::module
