#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/module/PackageWriter.h"
#include "tests/runtime/system/SourceTree.h"

namespace tests::kit::promotion {

// The host module's art symbols (promotion and joypad), as content/host/library.json declares
// them, with their files, for test packages that stand in for the host module.
inline void addPromotionArt(runtime::module::PackageWriter& package, nlohmann::json& symbols) {
  const std::filesystem::path host = tests::sourceTree() / "content/host";
  std::ifstream library(host / "library.json");
  const nlohmann::json declared = nlohmann::json::parse(library)["symbols"];
  for (const auto& [name, symbol] : declared.items()) {
    if (name != "frame02" && name != "content") symbols[name] = symbol;
  }
  for (const char* folder : {"promotion", "joypad"}) {
    for (const auto& file : std::filesystem::directory_iterator(host / folder)) {
      std::ifstream in(file.path(), std::ios::binary);
      package.add(std::string(folder) + "/" + file.path().filename().string(),
                  std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
}

}  // namespace tests::kit::promotion
