/*
 * Checks how Reader decodes text and cuts it into lines that keep their end characters. Tests
 * build it over bytes in memory or through Reader::open(), then call readLine() while
 * hasNextline() says there is more.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "resources/Reader.h"

namespace resources {
namespace {

std::vector<std::string> allLines(Reader& reader) {
  std::vector<std::string> lines;
  while (reader.hasNextline()) lines.push_back(reader.readLine());
  return lines;
}

TEST(ReaderTest, SplitsAtEveryCrAndLfKeepingTheEnd) {
  Reader reader(std::string_view("a\r\nb\nc\rd"));
  // CR and LF each end a line, so "\r\n" produces two: "a\r" and a lone "\n".
  EXPECT_EQ(allLines(reader), (std::vector<std::string>{"a\r", "\n", "b\n", "c\r", "d"}));
  EXPECT_FALSE(reader.hasNextline());
  // Reading past the end gives an empty string and does not throw.
  EXPECT_EQ(reader.readLine(), "");
}

TEST(ReaderTest, DecodesTheCharset) {
  // The three leading bytes are the UTF-8 byte order mark, which must not show up in the first
  // line.
  Reader utf8(std::string_view("\xEF\xBB\xBF确定\nx"));
  EXPECT_EQ(allLines(utf8), (std::vector<std::string>{"确定\n", "x"}));

  // A broken sequence becomes U+FFFD instead of reaching the text layout as invalid UTF-8.
  Reader broken(std::string_view("a\xC3(\xED\xA0\x80z"));
  // C3 lacks its second byte and gives one replacement, and the "(" after it survives. ED A0 80
  // encodes a surrogate, which UTF-8 forbids, and gives one replacement per byte.
  EXPECT_EQ(broken.readLine(), "a\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");

  Reader latin1(std::string_view("caf\xE9\n"), "ISO-8859-1");
  EXPECT_EQ(latin1.readLine(), "café\n");

  EXPECT_THROW(Reader(std::string_view("x"), "ebcdic"), std::invalid_argument);
}

TEST(ReaderTest, OpensExistingFilesOnlyAndCloses) {
  auto dir = std::filesystem::temp_directory_path() /
             ("plumerina_reader_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "lines.txt", std::ios::binary) << "one\ntwo\n";

  EXPECT_EQ(Reader::open(dir / "missing.txt"), nullptr);
  // A directory exists but is not a readable file, so it is refused like a missing one.
  EXPECT_EQ(Reader::open(dir), nullptr);

  auto reader = Reader::open(dir / "lines.txt");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->readLine(), "one\n");
  reader->close();
  // "two" is still unread here; closing a file reader ends it early.
  EXPECT_FALSE(reader->hasNextline());

  // Bytes in memory have nothing to close.
  Reader memory(std::string_view("one\ntwo"));
  memory.readLine();
  memory.close();
  EXPECT_EQ(memory.readLine(), "two");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace resources
