/*
 * Parses key and value lines from a Reader into an ordered list with a hash index beside it. The
 * read functions differ in how they obtain a Reader; readFile goes through readPath, and all of
 * them end in readAll, which can also update an existing map. The list holds the entries and the
 * index holds positions in it, so both must change together.
 */
#include "resources/Properties.h"

#include <stdexcept>

#include "resources/StringUtil.h"
#include "runtime/system/Files.h"

namespace resources {

namespace {

bool isSkipped(const std::string& line) { return line.empty() || line.front() == '#'; }

// The pieces are views into text, which must outlive them. Adjacent separators give empty pieces,
// and a text without a separator gives one piece.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

Properties::Properties(Reader& reader, std::string_view spliter, Copy copy) {
  // An empty separator would be found at the same place forever, and split would never end.
  if (spliter.empty()) throw std::invalid_argument("Properties: empty separator");
  while (reader.hasNextline()) {
    std::string line = StringUtil::trim(reader.readLine());
    if (isSkipped(line)) continue;
    std::vector<std::string_view> pieces = split(line, spliter);
    std::string key = StringUtil::trim(pieces[0]);
    std::string value = pieces.size() > 1 ? StringUtil::trim(pieces[1]) : std::string();
    // With a blank as separator, "a  b c" splits into "a", "", "b", "c"; the value grows to " b c"
    // and is trimmed to "b c".
    for (size_t i = 2; i < pieces.size(); ++i) {
      value += ' ';
      value += pieces[i];
    }
    value = StringUtil::trim(value);
    if (copy == Copy::HOST) {
      // A skipped line leaves the backslash in place, so the loop goes on: "a\", "#x", "b" gives
      // "ab". The next line is joined whole, without being split. If the input ends first, the
      // backslash stays in the value.
      while (value.ends_with('\\') && reader.hasNextline()) {
        std::string next = StringUtil::trim(reader.readLine());
        if (isSkipped(next)) continue;
        value.pop_back();
        value += next;
      }
    }
    // A key without a value is dropped, so it does not erase an earlier value of that key.
    if (!key.empty() && !value.empty()) set(key, value);
  }
  if (copy == Copy::HOST) reader.close();
}

Properties Properties::readFile(std::string_view name, std::string_view spliter,
                                Properties* output) {
  std::filesystem::path file;
  try {
    file = runtime::system::Files::inInstallDirectory(name);
  } catch (const std::invalid_argument&) {
    return Properties();
  }
  return readPath(file, spliter, output);
}

Properties Properties::readPath(const std::filesystem::path& file, std::string_view spliter,
                                Properties* output) {
  std::unique_ptr<Reader> reader = Reader::open(file);
  if (!reader) return Properties();
  return readAll(*reader, spliter, output);
}

Properties Properties::readStream(std::unique_ptr<std::istream> stream, std::string_view spliter,
                                  std::string_view charSet, Properties* output) {
  // A null stream returns before the character set is looked at; otherwise an unsupported name
  // throws from the Reader.
  if (!stream) return Properties();
  Reader reader(std::move(stream), charSet);
  return readAll(reader, spliter, output);
}

Properties Properties::readBytes(std::string_view bytes, std::string_view spliter,
                                 std::string_view charSet, Properties* output) {
  Reader reader(bytes, charSet);
  return readAll(reader, spliter, output);
}

std::optional<std::string> Properties::get(std::string_view key) const {
  auto it = index.find(std::string(key));
  if (it == index.end()) return std::nullopt;
  return list[it->second].second;
}

bool Properties::has(std::string_view key) const { return index.contains(std::string(key)); }

void Properties::set(const std::string& key, const std::string& value) {
  // A new key is given the position its entry is about to take at the end of the list. A known key
  // keeps its position, and only the value changes.
  auto [it, added] = index.try_emplace(key, list.size());
  if (added) {
    list.emplace_back(key, value);
  } else {
    list[it->second].second = value;
  }
}

std::string Properties::toString() const {
  std::string out;
  for (const auto& [key, value] : list) {
    out += key;
    out += '=';
    out += value;
    out += '\n';
  }
  return out;
}

Properties Properties::readAll(Reader& reader, std::string_view spliter, Properties* output) {
  Properties read(reader, spliter);
  if (output) {
    for (const auto& [key, value] : read.list) {
      // The keys already in output act as a filter: unknown keys appear in the returned map alone.
      if (output->has(key)) output->set(key, value);
    }
  }
  return read;
}

}  // namespace resources
