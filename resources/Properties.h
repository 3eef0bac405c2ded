#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "resources/Reader.h"

namespace resources {

// Settings read from lines of a key, a separator and a value. Lines end at every CR and every LF;
// each is trimmed; empty lines and lines beginning with "#" are skipped. The line is split at every
// separator: the key is the first piece, the value the rest with one blank for each further
// separator. A value ending in a backslash continues on the next line that is not empty or a
// comment. Only entries with a key and a value are kept; a later key replaces an earlier one.
// Values are stored as read, so that what toString writes (unescaped) reads back the same.
class Properties {
 public:
  // The host keeps the full format; the game content's copy neither joins continuation lines nor
  // closes its reader.
  enum class Copy { HOST, CONTENT };

  using Entries = std::vector<std::pair<std::string, std::string>>;

  Properties() = default;
  // Reads every line of the reader; an empty separator throws std::invalid_argument.
  explicit Properties(Reader& reader, std::string_view spliter = " ", Copy copy = Copy::HOST);

  // A file named relative to the install directory, in UTF-8. Names that leave that directory
  // (absolute names, ".." parts) and missing files give an empty map.
  static Properties readFile(std::string_view name, std::string_view spliter = " ",
                             Properties* output = nullptr);
  // A file in UTF-8; a missing file gives an empty map.
  static Properties readPath(const std::filesystem::path& file, std::string_view spliter = " ",
                             Properties* output = nullptr);
  static Properties readStream(std::unique_ptr<std::istream> stream, std::string_view spliter = " ",
                               std::string_view charSet = "utf-8", Properties* output = nullptr);
  static Properties readBytes(std::string_view bytes, std::string_view spliter = " ",
                              std::string_view charSet = "utf-8", Properties* output = nullptr);

  std::optional<std::string> get(std::string_view key) const;
  bool has(std::string_view key) const;
  void set(const std::string& key, const std::string& value);
  // In the order in which the keys first appeared.
  const Entries& entries() const { return list; }
  size_t size() const { return list.size(); }

  // Every entry as key "=" value LF.
  std::string toString() const;

 private:
  // Also copies the entries whose keys output already has into output.
  static Properties readAll(Reader& reader, std::string_view spliter, Properties* output);

  Entries list;
  std::unordered_map<std::string, size_t> index;
};

}  // namespace resources
