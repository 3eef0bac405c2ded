/*
 * Checks how Properties parses key and value lines from text, files, streams and bytes, and how it
 * writes them back. Most tests go through parse(), which feeds a Reader into the constructor and
 * compares the resulting entries in order. The HOST copy joins lines that end in a backslash,
 * while the CONTENT copy takes each line by itself. The last test feeds generated text to both
 * copies and checks rules that must hold for any input.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "resources/Properties.h"
#include "resources/StringUtil.h"
#include "runtime/system/Files.h"

namespace resources {
namespace {

// The reader is gone when this returns, so the constructor has to consume all lines at once.
Properties parse(std::string_view text, std::string_view separator,
                 Properties::Copy copy = Properties::Copy::HOST) {
  Reader reader(text);
  return Properties(reader, separator, copy);
}

TEST(PropertiesTest, SplitsKeyAndValueAtEverySeparator) {
  struct Case {
    const char* text;
    const char* separator;
    Properties::Entries expected;
  };
  // Later "=" separators vanish from the value, but the blanks around them stay: "a = b = c" gives
  // "b  c" with two blanks. A blank separator is kept, as in "value here". A repeated key takes
  // the last value at its first position, so b=1, a=2, b=3 gives b=3, then a=2.
  const Case cases[] = {
      {"a = b = c", "=", {{"a", "b  c"}}},
      {"  key =  spaced value  ", "=", {{"key", "spaced value"}}},
      {"k==v", "=", {{"k", "v"}}},
      {"k=v=", "=", {{"k", "v"}}},
      {"name value here", " ", {{"name", "value here"}}},
      {"k::v", "::", {{"k", "v"}}},
      {"k=x\nk=y", "=", {{"k", "y"}}},
      {"b=1\na=2\nb=3", "=", {{"b", "3"}, {"a", "2"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse(c.text, c.separator).entries(), c.expected) << c.text;
  }
}

TEST(PropertiesTest, SkipsEveryMalformedLine) {
  // Both sides must be non-empty after trimming, so "key =" and "= value" yield no entry either.
  const char* lines[] = {"# comment", "   # indented comment", "",  "   ",  "key =",
                         "= value",   "no separator here",     "=", "\t\f", "#k=v"};
  for (const char* line : lines) {
    EXPECT_EQ(parse(line, "=").size(), 0u) << '"' << line << '"';
    // The bad line must not swallow its successor, so a good line after it still has to be read.
    EXPECT_EQ(parse(std::string(line) + "\r\nok=1", "=").entries(),
              (Properties::Entries{{"ok", "1"}}))
        << '"' << line << '"';
  }
}

TEST(PropertiesTest, LineEndsGiveTheSameEntries) {
  const std::string lf = "a=1\n# c\nb = two\\\n\n  tail\nc=3\n";
  // Rebuilds the same text with another line end. With "\r\n" the Reader returns the "\n" as a
  // line of its own, so a continuation has to skip it like a blank line.
  auto withEnds = [&](const std::string& end) {
    std::string text;
    for (char c : lf) text += c == '\n' ? end : std::string(1, c);
    return text;
  };
  Properties::Entries expected{{"a", "1"}, {"b", "twotail"}, {"c", "3"}};
  EXPECT_EQ(parse(lf, "=").entries(), expected);
  EXPECT_EQ(parse(withEnds("\r"), "=").entries(), expected);
  EXPECT_EQ(parse(withEnds("\r\n"), "=").entries(), expected);
}

TEST(PropertiesTest, JoinsContinuationLinesInTheHostsCopyOnly) {
  const char* text = "k = one\\\n# skipped comment\n\n  two = x\\\nlast=\\";
  // "one" loses its backslash, the comment and the empty line are skipped, and "two = x" and
  // "last=\" are attached with their "=" intact. The final backslash stays because no line follows
  // it.
  EXPECT_EQ(parse(text, "=").entries(), (Properties::Entries{{"k", "onetwo = xlast=\\"}}));
  EXPECT_EQ(parse("k=a\\\nb=c\\", "=").entries(), (Properties::Entries{{"k", "ab=c\\"}}));
  EXPECT_EQ(parse("k=end\\", "=").entries(), (Properties::Entries{{"k", "end\\"}}));
  EXPECT_EQ(parse("k=end\\\n\n# only comments follow\n", "=").entries(),
            (Properties::Entries{{"k", "end\\"}}));

  // Without joining, the backslash is ordinary text and each of the three lines gives its own
  // entry.
  EXPECT_EQ(parse(text, "=", Properties::Copy::CONTENT).entries(),
            (Properties::Entries{{"k", "one\\"}, {"two", "x\\"}, {"last", "\\"}}));
}

TEST(PropertiesTest, WritesEntriesInTheirOrder) {
  Properties read = parse("z y\nlong value with blanks\na b=c", " ");
  // Output is written with "=" whatever separator was used for reading, and a "=" inside a value
  // is not escaped.
  EXPECT_EQ(read.toString(), "z=y\nlong=value with blanks\na=b=c\n");
  EXPECT_EQ(Properties().toString(), "");
  EXPECT_THROW(parse("a=b", ""), std::invalid_argument);
}

TEST(PropertiesTest, ReadsFilesStreamsAndBytesIntoOutput) {
  // The process id keeps test processes running at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() /
             ("plumerina_properties_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "app.properties", std::ios::binary) << "version 2.0\nwidth 480\nextra 1\n";

  Properties output;
  output.set("version", "1.0");
  output.set("height", "600");
  Properties read = Properties::readPath(dir / "app.properties", " ", &output);
  EXPECT_EQ(read.size(), 3u);
  // The output only takes keys it already has: version is overwritten, height stays, and extra is
  // not added although the returned object holds it.
  EXPECT_EQ(output.entries(), (Properties::Entries{{"version", "2.0"}, {"height", "600"}}));

  // A missing file reads as empty and leaves the output untouched.
  EXPECT_EQ(Properties::readPath(dir / "missing", " ", &output).size(), 0u);
  EXPECT_EQ(output.get("version"), "2.0");

  // The byte E9 is é in Latin-1 and is not valid UTF-8 by itself, so the right result depends on
  // the charset argument.
  auto stream = std::make_unique<std::istringstream>("k=caf\xE9");
  EXPECT_EQ(Properties::readStream(std::move(stream), "=", "latin1").get("k"), "café");
  EXPECT_EQ(Properties::readStream(nullptr).size(), 0u);
  EXPECT_EQ(Properties::readBytes("a:b", ":").get("a"), "b");

  runtime::system::Files::setInstallDirectory(dir / "install");
  std::filesystem::create_directories(dir / "install" / "conf");
  std::ofstream(dir / "install" / "conf" / "a.txt", std::ios::binary) << "k=v";
  EXPECT_EQ(Properties::readFile("conf/a.txt", "=").get("k"), "v");
  // The file exists, yet neither a path that climbs out of the install directory nor an absolute
  // one reaches it; both read as empty.
  EXPECT_EQ(Properties::readFile("../app.properties").size(), 0u);
  EXPECT_EQ(Properties::readFile((dir / "app.properties").string()).size(), 0u);
  EXPECT_EQ(Properties::readFile("conf/missing.txt").size(), 0u);
  runtime::system::Files::setInstallDirectory({});
  EXPECT_FALSE(Properties::readBytes("a:b", ":").has("b"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace resources

namespace resources {
namespace {

// Random lines of separators, comments, continuations, line ends and broken UTF-8.
TEST(PropertiesTest, ArbitraryBytesGiveOnlyWellFormedEntries) {
  const std::string alphabet = "ab=  \\#\r\n\t\"\xC3\xA9\xFF";
  unsigned seed = 12345;
  // A fixed seed gives the same texts on every run, so a failure can be repeated. Unsigned
  // overflow wraps by definition, and the shift drops the low bits, which repeat soonest in this
  // kind of generator.
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (unsigned n = next() % 80; n > 0; --n) text += alphabet[next() % alphabet.size()];
    for (Properties::Copy copy : {Properties::Copy::HOST, Properties::Copy::CONTENT}) {
      Properties read = parse(text, "=", copy);
      for (const auto& [key, value] : read.entries()) {
        ASSERT_FALSE(key.empty()) << text;
        ASSERT_FALSE(value.empty()) << text;
        ASSERT_EQ(key, StringUtil::trim(key)) << text;
        ASSERT_EQ(value, StringUtil::trim(value)) << text;
        // This holds for keys only: a value can contain "=" when it was joined from several lines.
        ASSERT_EQ(key.find_first_of("\r\n="), std::string::npos) << text;
        ASSERT_FALSE(key.starts_with('#')) << text;
        // FF never occurs in valid UTF-8, so finding it would mean that a raw byte got past the
        // decoding.
        ASSERT_EQ(value.find('\xFF'), std::string::npos) << "undecoded byte in " << text;
      }
    }
  }
}

}  // namespace
}  // namespace resources
