#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace resources {

// Reads a stream of bytes line by line and decodes each line to UTF-8. A line keeps its end: the
// CR or LF byte that closed it.
class Reader {
 public:
  enum class Charset { UTF_8, ISO_8859_1 };

  // "utf-8" (also "utf8") and "iso-8859-1" (also "latin1"), in any letter case; any other name
  // throws std::invalid_argument.
  static Charset charsetNamed(std::string_view name);

  explicit Reader(std::unique_ptr<std::istream> input, std::string_view encoding = "utf-8");
  // Reads a copy of the bytes.
  explicit Reader(std::string_view bytes, std::string_view encoding = "utf-8");

  // A reader over an existing file in UTF-8, or none.
  static std::unique_ptr<Reader> open(const std::filesystem::path& file);

  bool hasNextline();
  // The next line with its end, or an empty text when no bytes are left.
  std::string readLine();
  // Closes the input when it is an open file; other inputs stay as they are.
  void close();

 private:
  std::string decode(const std::string& bytes);

  std::unique_ptr<std::istream> input;
  Charset charset;
  std::string buffer;
  bool atStart = true;
};

}  // namespace resources
