#include "runtime/module/LibraryReader.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "runtime/module/PackageError.h"
#include "runtime/system/Json.h"
#include "runtime/system/JsonError.h"

namespace runtime::module {

namespace {

using nlohmann::json;

// A fault at a place in the document, turned into a PackageError at the top.
struct Fault {
  std::string path;
  std::string reason;
};

std::string member(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

const json& object(const json& value, const std::string& path) {
  if (!value.is_object()) throw Fault{path, "expected an object"};
  return value;
}

void allowOnly(const json& value, const std::string& path,
               std::initializer_list<const char*> keys) {
  for (const auto& [key, item] : value.items()) {
    bool known = false;
    for (const char* allowed : keys) known = known || key == allowed;
    if (!known) throw Fault{path, "unknown key " + inQuotes(key)};
  }
}

const json* find(const json& value, const char* key) {
  auto found = value.find(key);
  return found == value.end() ? nullptr : &*found;
}

double number(const json& value, const char* key, const std::string& path, double fallback) {
  const json* item = find(value, key);
  if (item == nullptr) return fallback;
  if (!item->is_number() || !std::isfinite(item->get<double>()))
    throw Fault{member(path, key), "expected a number"};
  return item->get<double>();
}

long long integer(const json& item, const std::string& path, long long low, long long high) {
  if (!item.is_number_integer() && !(item.is_number_float() && std::isfinite(item.get<double>()) &&
                                     item.get<double>() == std::floor(item.get<double>())))
    throw Fault{path, "expected a whole number"};
  double value = item.get<double>();
  if (value < static_cast<double>(low) || value > static_cast<double>(high))
    throw Fault{path, "expected a whole number from " + std::to_string(low) + " to " +
                          std::to_string(high)};
  return static_cast<long long>(value);
}

bool boolean(const json& value, const char* key, const std::string& path, bool fallback) {
  const json* item = find(value, key);
  if (item == nullptr) return fallback;
  if (!item->is_boolean()) throw Fault{member(path, key), "expected true or false"};
  return item->get<bool>();
}

std::string text(const json& value, const char* key, const std::string& path,
                 const std::string& fallback) {
  const json* item = find(value, key);
  if (item == nullptr) return fallback;
  if (!item->is_string()) throw Fault{member(path, key), "expected a text"};
  return item->get<std::string>();
}

std::string requiredText(const json& value, const char* key, const std::string& path) {
  if (find(value, key) == nullptr) throw Fault{path, "missing " + inQuotes(key)};
  std::string result = text(value, key, path, "");
  if (result.empty()) throw Fault{member(path, key), "must not be empty"};
  return result;
}

std::uint32_t color(const json& value, const char* key, const std::string& path,
                    std::uint32_t fallback) {
  const json* item = find(value, key);
  if (item == nullptr) return fallback;
  std::string written = item->is_string() ? item->get<std::string>() : "";
  bool valid = written.size() == 7 && written[0] == '#';
  for (std::size_t i = 1; valid && i < written.size(); ++i)
    valid = std::isxdigit(static_cast<unsigned char>(written[i])) != 0;
  if (!valid) throw Fault{member(path, key), "expected a colour \"#RRGGBB\""};
  return static_cast<std::uint32_t>(std::stoul(written.substr(1), nullptr, 16));
}

Symbol::Origin origin(const json& value, const std::string& path) {
  const json* item = find(value, "origin");
  if (item == nullptr) return {0, 0};
  std::string at = member(path, "origin");
  if (!item->is_array() || item->size() != 2 || !(*item)[0].is_number() || !(*item)[1].is_number())
    throw Fault{at, "expected [x, y]"};
  Symbol::Origin result{(*item)[0].get<double>(), (*item)[1].get<double>()};
  if (!std::isfinite(result.x) || !std::isfinite(result.y)) throw Fault{at, "expected [x, y]"};
  return result;
}

// The entry name of an asset reference; `allowElement` admits `file.svg#id`.
std::pair<std::string, std::string> asset(const json& value, const char* key,
                                          const std::string& path, bool allowElement) {
  std::string reference = requiredText(value, key, path);
  std::string element;
  auto hash = reference.find('#');
  if (hash != std::string::npos) {
    if (!allowElement) throw Fault{member(path, key), "an element reference needs svg art"};
    element = reference.substr(hash + 1);
    reference.resize(hash);
    if (reference.empty() || element.empty())
      throw Fault{member(path, key), "expected \"file.svg#elementId\""};
  }
  return {reference, element};
}

class Reader {
 public:
  Reader(const LibraryReader::Limits& limits) : limits_(limits) {}

  Library read(const json& document) {
    object(document, "");
    allowOnly(document, "", {"format", "root", "symbols"});
    if (const json* format = find(document, "format")) integer(*format, "format", 1, 1);
    const json* symbols = find(document, "symbols");
    if (symbols == nullptr) throw Fault{"", "missing \"symbols\""};
    object(*symbols, "symbols");
    if (symbols->size() > limits_.maxSymbols) throw Fault{"symbols", "too many symbols"};

    Library library;
    library.root = text(document, "root", "", "");
    for (const auto& [name, definition] : symbols->items()) {
      if (name.empty()) throw Fault{"symbols", "a symbol name must not be empty"};
      library.symbols.emplace(name, symbol(name, definition, member("symbols", name)));
    }
    if (!library.root.empty() && !library.symbols.contains(library.root))
      throw Fault{"root", "unknown symbol " + inQuotes(library.root)};
    checkReferences(library);
    return library;
  }

 private:
  Symbol symbol(const std::string& name, const json& value, const std::string& path) {
    object(value, path);
    int kinds = 0;
    for (const char* kind : {"svg", "picture", "sound", "data", "text"})
      kinds += find(value, kind) != nullptr ? 1 : 0;
    bool clip = find(value, "frames") || find(value, "layers") || find(value, "labels") ||
                find(value, "class");
    if (kinds + (clip ? 1 : 0) != 1)
      throw Fault{path,
                  "expected exactly one of \"svg\", \"picture\", \"sound\", \"data\", \"text\" or "
                  "a clip (\"frames\", \"layers\", \"labels\", \"class\")"};

    if (find(value, "svg")) {
      allowOnly(value, path, {"svg", "origin"});
      auto [file, element] = asset(value, "svg", path, true);
      return Symbol{name, Symbol::Art{file, element, origin(value, path)}};
    }
    if (find(value, "picture")) {
      allowOnly(value, path, {"picture", "origin", "smoothing"});
      return Symbol{name,
                    Symbol::Picture{asset(value, "picture", path, false).first, origin(value, path),
                                    boolean(value, "smoothing", path, true)}};
    }
    if (find(value, "sound")) {
      allowOnly(value, path, {"sound"});
      return Symbol{name, Symbol::Sound{asset(value, "sound", path, false).first}};
    }
    if (find(value, "data")) {
      allowOnly(value, path, {"data"});
      return Symbol{name, Symbol::Data{asset(value, "data", path, false).first}};
    }
    if (find(value, "text")) {
      return Symbol{name, textField(value, path)};
    }
    return Symbol{name, timeline(value, path)};
  }

  Symbol::Text textField(const json& value, const std::string& path) {
    allowOnly(value, path,
              {"text", "font", "size", "color", "bold", "align", "width", "height", "multiline",
               "wordWrap"});
    Symbol::Text field;
    field.text = text(value, "text", path, "");
    field.font = text(value, "font", path, "DejaVu Sans");
    field.size = number(value, "size", path, 12);
    if (field.size <= 0 || field.size > 1000)
      throw Fault{member(path, "size"), "expected a size above 0 and at most 1000"};
    field.color = color(value, "color", path, 0x000000);
    field.bold = boolean(value, "bold", path, false);
    field.align = text(value, "align", path, "left");
    if (field.align != "left" && field.align != "center" && field.align != "right")
      throw Fault{member(path, "align"), "expected \"left\", \"center\" or \"right\""};
    field.width = number(value, "width", path, 0);
    field.height = number(value, "height", path, 0);
    if (field.width < 0 || field.height < 0)
      throw Fault{path, "width and height must not be negative"};
    field.multiline = boolean(value, "multiline", path, false);
    field.wordWrap = boolean(value, "wordWrap", path, false);
    return field;
  }

  Symbol::Clip timeline(const json& value, const std::string& path) {
    allowOnly(value, path, {"class", "frames", "labels", "layers"});
    Symbol::Clip result;
    result.className = text(value, "class", path, "");
    return result;
  }

  void checkReferences(const Library&) {}

  const LibraryReader::Limits& limits_;
};

}  // namespace

Library LibraryReader::read(const std::string& package, std::string_view json) {
  return read(package, json, Limits{});
}

Library LibraryReader::read(const std::string& package, std::string_view text,
                            const Limits& limits) {
  try {
    return Reader(limits).read(system::Json::parse(text, limits.maxDepth));
  } catch (const Fault& fault) {
    throw PackageError(package, ENTRY,
                       fault.path.empty() ? fault.reason : fault.path + ": " + fault.reason);
  } catch (const system::JsonError& error) {
    throw PackageError(package, ENTRY, std::string("invalid JSON: ") + error.what());
  }
}

}  // namespace runtime::module
