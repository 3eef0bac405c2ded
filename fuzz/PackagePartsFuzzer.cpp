// A package made of fuzzed parts: library.json and its assets are given as text, built into a
// zip here, then loaded and every display symbol made. Mutating the parts, not the zip, reaches
// what the assets hold (an SVG's size, a picture's header) with every length kept consistent.
//
// Input: library.json, then for each asset a line "--- NAME" and its bytes up to the next one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/module/Module.h"
#include "runtime/module/PackageError.h"
#include "runtime/module/PackageWriter.h"
#include "runtime/render/ImageError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::string_view MARK = "\n--- ";
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  runtime::module::PackageWriter writer;
  std::size_t end = input.find(MARK);
  writer.add("library.json", std::string(input.substr(0, end)));
  while (end != std::string_view::npos) {
    const std::size_t nameStart = end + MARK.size();
    const std::size_t nameEnd = input.find('\n', nameStart);
    if (nameEnd == std::string_view::npos) break;
    const std::string name(input.substr(nameStart, nameEnd - nameStart));
    end = input.find(MARK, nameEnd);
    const std::string_view body = input.substr(
        nameEnd + 1, end == std::string_view::npos ? std::string_view::npos : end - nameEnd - 1);
    if (name.empty() || name == "library.json" || writer.contains(name)) continue;
    writer.add(name, std::string(body));
  }
  runtime::module::PackageWriter::Bytes bytes;
  try {
    bytes = writer.finish();
  } catch (const std::runtime_error&) {
    return 0;  // a name libzip will not store
  }
  std::shared_ptr<runtime::module::Module> module;
  try {
    module = runtime::module::Module::open("fuzz.pkg", bytes);
  } catch (const runtime::module::PackageError&) {
    return 0;
  }
  for (const auto& [name, symbol] : module->library().symbols) {
    try {
      module->createSymbol(name);
    } catch (const runtime::render::ImageError&) {
      // Art librsvg refuses is read when first made, and fails there as in the running program.
    }
  }
  return 0;
}
