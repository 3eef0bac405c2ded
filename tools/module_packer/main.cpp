// Packs a content folder into a module package: library.json and the assets it refers to, plus
// entries given on the command line (such as a nested package built before). The result is
// loaded back and checked the way the runtime loads it before it is written.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "runtime/module/Library.h"
#include "runtime/module/LibraryReader.h"
#include "runtime/module/Module.h"
#include "runtime/module/PackageError.h"
#include "runtime/module/PackageWriter.h"

namespace fs = std::filesystem;
using runtime::module::PackageError;
using runtime::module::PackageWriter;

namespace {

constexpr const char* USAGE =
    "usage: module_packer [--add ENTRY=FILE]... FOLDER OUTPUT\n"
    "  Packs FOLDER/library.json and every asset it names into the package OUTPUT.\n"
    "  --add ENTRY=FILE  also store FILE under the entry name ENTRY (a nested package, say)\n";

PackageWriter::Bytes readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return PackageWriter::Bytes(std::istreambuf_iterator<char>(in), {});
}

// An asset name is a relative path below the folder: no absolute path, no "..", no backslash,
// so a library cannot make the packer read files outside its folder.
bool safeEntryName(const std::string& entry) {
  if (entry.empty() || entry.front() == '/' || entry.find('\\') != std::string::npos) return false;
  for (const auto& part : fs::path(entry)) {
    if (part == ".." || part == "." || part.empty()) return false;
  }
  return true;
}

// Loads the package as the program does, and the packages nested in it likewise.
void check(const std::string& name, std::span<const std::uint8_t> bytes) {
  auto module = runtime::module::Module::open(name, bytes);
  module->readAllArt();
  module->readAllSounds();
  for (const auto& [symbol, definition] : module->library().symbols) {
    const auto* data = std::get_if<runtime::module::Symbol::Data>(&definition.content);
    if (data == nullptr) continue;
    const std::string& entry = data->file;
    for (const char* suffix : {".pkg", ".swf"}) {
      std::string end(suffix);
      if (entry.size() > end.size() &&
          entry.compare(entry.size() - end.size(), end.size(), end) == 0)
        check(name + "/" + entry, *module->data(symbol));
    }
  }
}

void pack(const fs::path& folder, const fs::path& output,
          const std::vector<std::pair<std::string, fs::path>>& extras) {
  std::string name = output.filename().string();
  PackageWriter writer;
  PackageWriter::Bytes library = readFile(folder / runtime::module::LibraryReader::ENTRY);
  writer.add(runtime::module::LibraryReader::ENTRY, library);
  for (const auto& [entry, file] : extras) writer.add(entry, readFile(file));

  std::string text(library.begin(), library.end());
  for (const std::string& asset : runtime::module::LibraryReader::read(name, text).assets()) {
    if (writer.contains(asset)) continue;
    if (!safeEntryName(asset)) throw PackageError(name, asset, "not a path inside the folder");
    fs::path file = folder / asset;
    if (!fs::is_regular_file(file))
      throw PackageError(name, asset, "missing asset " + file.string());
    writer.add(asset, readFile(file));
  }
  PackageWriter::Bytes bytes = writer.finish();
  check(name, bytes);

  fs::path partial = output;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + partial.string());
  }
  fs::rename(partial, output);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::pair<std::string, fs::path>> extras;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (args[i] == "--add" && i + 1 < args.size()) {
      const std::string& addition = args[++i];
      auto equals = addition.find('=');
      if (equals == std::string::npos || equals == 0 || equals + 1 == addition.size()) {
        std::fprintf(stderr, "module_packer: --add expects ENTRY=FILE, not %s\n", addition.c_str());
        return 2;
      }
      extras.emplace_back(addition.substr(0, equals), addition.substr(equals + 1));
      continue;
    }
    positional.push_back(args[i]);
  }
  if (positional.size() != 2) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  try {
    pack(positional[0], positional[1], extras);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "module_packer: %s\n", error.what());
    return 1;
  }
  return 0;
}
