/*
 * Writes zip archives in memory with PackageWriter, reads them back with Package, and damages
 * chosen bytes in between. The constructor of Package does the checking: structure, checksums and
 * limits are all tested by constructing one, before any entry is asked for. Failures arrive as a
 * PackageError that names the package and, where the fault belongs to one, the entry. The byte
 * offsets used for the damage follow the zip layout: local headers with their data first, the
 * central directory after them.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/module/Package.h"
#include "runtime/module/PackageError.h"
#include "runtime/module/PackageWriter.h"

namespace runtime::module {
namespace {

TEST(PackageTest, ReadsBackWhatTheWriterStored) {
  PackageWriter writer;
  writer.add("library.json", std::string("{\"symbols\": {}}"));
  // The zero byte and the 255 would be lost or changed if entries were handled as C strings or as
  // text.
  writer.add("art/pic.png", PackageWriter::Bytes{0x89, 'P', 'N', 'G', 0, 255});
  writer.add("empty.txt", std::string());
  PackageWriter::Bytes bytes = writer.finish();

  Package package("demo.pkg", bytes);
  EXPECT_EQ(package.name(), "demo.pkg");
  // The entries come back sorted by name, not in the order they were added.
  EXPECT_EQ(package.entries(),
            (std::vector<std::string>{"art/pic.png", "empty.txt", "library.json"}));
  EXPECT_EQ(package.text("library.json"), "{\"symbols\": {}}");
  EXPECT_EQ(*package.bytes("art/pic.png"), (PackageWriter::Bytes{0x89, 'P', 'N', 'G', 0, 255}));
  EXPECT_TRUE(package.bytes("empty.txt")->empty());
  // A folder is not an entry, even though a stored path starts with it.
  EXPECT_FALSE(package.contains("art"));
}

TEST(PackageTest, SameContentsGiveSameBytes) {
  PackageWriter first, second;
  // The two writers get the same entries in opposite order, so the bytes may depend on neither
  // that order nor the time of writing.
  first.add("b.svg", std::string("<svg/>"));
  first.add("a.json", std::string("{}"));
  second.add("a.json", std::string("{}"));
  second.add("b.svg", std::string("<svg/>"));
  EXPECT_EQ(first.finish(), second.finish());
}

TEST(PackageTest, MissingEntryNamesPackageAndEntry) {
  PackageWriter writer;
  writer.add("library.json", std::string("{}"));
  Package package("host.pkg", writer.finish());
  try {
    package.bytes("art/none.svg");
    FAIL() << "expected a PackageError";
  } catch (const PackageError& error) {
    EXPECT_EQ(error.package(), "host.pkg");
    EXPECT_EQ(error.entry(), "art/none.svg");
    EXPECT_STREQ(error.what(), "package \"host.pkg\", entry \"art/none.svg\": missing entry");
  }
}

// Flipping all the bits of a byte is sure to change it, whatever its value. An offset outside the
// array throws from at() instead of damaging nothing.
PackageWriter::Bytes corrupted(PackageWriter::Bytes bytes, std::size_t at) {
  bytes.at(at) ^= 0xFF;
  return bytes;
}

TEST(PackageTest, BrokenArchivesFailWithoutCrashing) {
  PackageWriter writer;
  writer.add("library.json", std::string(2000, 'x'));
  PackageWriter::Bytes good = writer.finish();
  // The deflated data of the only entry starts after its 30-byte local header and name.
  std::size_t data = 30 + std::string("library.json").size();
  struct Case {
    const char* what;
    PackageWriter::Bytes bytes;
    const char* entry;
  };
  // Cutting the file in half loses the central directory, which lies at the end of a zip, so no
  // entry can be named. With the directory whole and the data changed, the entry is known.
  std::vector<Case> cases = {
      {"empty", {}, ""},
      {"text", PackageWriter::Bytes{'h', 'e', 'l', 'l', 'o'}, ""},
      {"cut short", PackageWriter::Bytes(good.begin(), good.begin() + good.size() / 2), ""},
      {"corrupted data", corrupted(good, data + 4), "library.json"},
  };
  for (const Case& c : cases) {
    try {
      Package package("bad.pkg", c.bytes);
      FAIL() << c.what << ": expected a PackageError";
    } catch (const PackageError& error) {
      EXPECT_EQ(error.package(), "bad.pkg") << c.what;
      EXPECT_EQ(error.entry(), c.entry) << c.what << ": " << error.what();
    }
  }
}

void expectChecksumRefused(const PackageWriter::Bytes& bytes, const std::string& entry) {
  try {
    Package("game.pkg", bytes);
    ADD_FAILURE() << entry << ": expected a PackageError";
  } catch (const PackageError& error) {
    EXPECT_EQ(error.entry(), entry) << error.what();
    EXPECT_NE(std::string(error.what()).find("checksum"), std::string::npos) << error.what();
  }
}

// A stored entry with one byte changed inflates to nothing else: only its checksum tells. So
// does a deflated entry whose recorded checksum (in both of its headers) is not its bytes'.
TEST(PackageTest, AnEntryWhoseBytesDoNotMatchItsChecksumIsRefusedByName) {
  PackageWriter writer;
  writer.add("art/pic.png", PackageWriter::Bytes(64, 7));
  writer.add("library.json", std::string(2000, 'x'));
  const PackageWriter::Bytes good = writer.finish();
  // A string copy of the archive, zero bytes included, so that entry names can be searched for.
  const std::string text(good.begin(), good.end());
  // The stored data follows the entry's name in its local header.
  const std::size_t data = text.find("art/pic.png") + std::string("art/pic.png").size();
  expectChecksumRefused(corrupted(good, data + 10), "art/pic.png");

  // An entry's name follows its 30-byte local header and its 46-byte central directory record;
  // the checksum lies 14 bytes into the one and 16 into the other.
  const std::size_t local = text.find("library.json") - 30;
  // The name starts 30 bytes into the local header. Searching from 31 steps past that first match
  // and finds the next one, in the central directory.
  const std::size_t record = text.find("library.json", local + 31) - 46;
  // Confirms by their signatures that both positions are header starts; the damage below would
  // otherwise hit unrelated bytes.
  ASSERT_EQ(text.compare(local, 4, "PK\x03\x04"), 0);
  ASSERT_EQ(text.compare(record, 4, "PK\x01\x02"), 0);
  // Both copies are changed alike and still agree with each other, so just a comparison with the
  // inflated bytes can tell.
  const PackageWriter::Bytes recorded = corrupted(corrupted(good, local + 14), record + 16);
  expectChecksumRefused(recorded, "library.json");
}

// A size field of all ones means "see the zip64 record", which this archive does not have.
PackageWriter::Bytes withDeclaredSize(PackageWriter::Bytes bytes, std::uint32_t size) {
  const std::string text(bytes.begin(), bytes.end());
  // The uncompressed size lies 22 bytes into a local header and 24 into a directory record. The
  // first match of each signature is used, so the first entry is the one changed.
  for (const auto& [signature, offset] :
       {std::pair{std::string("PK\x03\x04"), 22}, std::pair{std::string("PK\x01\x02"), 24}}) {
    const std::size_t at = text.find(signature) + offset;
    // Zip numbers are little-endian, lowest byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(size >> (8 * i));
  }
  return bytes;
}

TEST(PackageTest, ADeclaredSizeOfAllOnesIsNamedForWhatItIs) {
  PackageWriter writer;
  writer.add("library.json", std::string("{}"));
  try {
    Package("bad.pkg", withDeclaredSize(writer.finish(), 0xFFFFFFFF));
    FAIL() << "expected a PackageError";
  } catch (const PackageError& error) {
    EXPECT_EQ(std::string(error.what()),
              "package \"bad.pkg\": not a zip package: damaged: an entry's size or place points "
              "to a record that is not there");
  }
}

TEST(PackageTest, LimitsStopOversizedArchives) {
  PackageWriter writer;
  writer.add("big.txt", std::string(10000, 'a'));
  writer.add("small.txt", std::string(10, 'a'));
  PackageWriter::Bytes bytes = writer.finish();
  // Over 10000 bytes pack into less than 1000, so the limits below can only be exceeded by the
  // unpacked sizes.
  EXPECT_LT(bytes.size(), 1000u);

  Package::Limits entryLimit;
  entryLimit.maxEntryBytes = 5000;
  EXPECT_THROW(Package("zip.pkg", bytes, entryLimit), PackageError);
  Package::Limits countLimit;
  countLimit.maxEntries = 1;
  EXPECT_THROW(Package("zip.pkg", bytes, countLimit), PackageError);
  Package::Limits totalLimit;
  // big.txt takes 10000 and still fits; the 10 bytes of small.txt bring the total to 10010, so it
  // is the entry named.
  totalLimit.maxTotalBytes = 10005;
  try {
    Package("zip.pkg", bytes, totalLimit);
    FAIL() << "expected a PackageError";
  } catch (const PackageError& error) {
    EXPECT_EQ(error.entry(), "small.txt");
  }
}

}  // namespace
}  // namespace runtime::module
