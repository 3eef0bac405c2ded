#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "runtime/module/LibraryReader.h"
#include "runtime/module/PackageError.h"

namespace runtime::module {
namespace {

TEST(LibraryReaderTest, ReadsEveryLeafKind) {
  Library library = LibraryReader::read("demo.pkg", R"({
    "format": 1,
    "root": "hello",
    "symbols": {
      "star": { "svg": "art/stage.svg#star", "origin": [10, -4.5] },
      "stage": { "svg": "art/stage.svg" },
      "photo": { "picture": "img/photo.png", "smoothing": false },
      "clk": { "sound": "audio/click.ogg" },
      "game": { "data": "game.pkg" },
      "hello": { "text": "你好 Ballet", "font": "Noto Sans CJK SC", "size": 30,
                 "color": "#FF66aa", "bold": true, "align": "center", "width": 200 }
    } })");
  EXPECT_EQ(library.root, "hello");
  ASSERT_EQ(library.symbols.size(), 6u);

  const auto& star = std::get<Symbol::Art>(library.symbols.at("star").content);
  EXPECT_EQ(star.file, "art/stage.svg");
  EXPECT_EQ(star.element, "star");
  EXPECT_EQ(star.origin.x, 10);
  EXPECT_EQ(star.origin.y, -4.5);
  EXPECT_EQ(std::get<Symbol::Art>(library.symbols.at("stage").content).element, "");
  EXPECT_FALSE(std::get<Symbol::Picture>(library.symbols.at("photo").content).smoothing);
  EXPECT_EQ(std::get<Symbol::Sound>(library.symbols.at("clk").content).file, "audio/click.ogg");
  EXPECT_EQ(std::get<Symbol::Data>(library.symbols.at("game").content).file, "game.pkg");

  const auto& hello = std::get<Symbol::Text>(library.symbols.at("hello").content);
  EXPECT_EQ(hello.text, "你好 Ballet");
  EXPECT_EQ(hello.font, "Noto Sans CJK SC");
  EXPECT_EQ(hello.size, 30);
  EXPECT_EQ(hello.color, 0xFF66AAu);
  EXPECT_TRUE(hello.bold);
  EXPECT_EQ(hello.align, "center");
  EXPECT_EQ(hello.width, 200);
  EXPECT_EQ(hello.height, 0);
}

std::string nested(int depth) {
  return "{\"symbols\": {}, \"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST(LibraryReaderTest, RejectsBrokenDocumentsNamingThePlace) {
  struct Case {
    std::string json;
    std::string reason;
  };
  std::vector<Case> cases = {
      {"", "invalid JSON"},
      {"{\"symbols\": {", "invalid JSON"},
      {"[1, 2]", "expected an object"},
      {"{}", "missing \"symbols\""},
      {"{\"symbols\": {}, \"format\": 2}", "format: expected a whole number from 1 to 1"},
      {"{\"symbols\": {}, \"extra\": 1}", "unknown key \"extra\""},
      {"{\"symbols\": {\"a\": 5}}", "symbols.a: expected an object"},
      {"{\"symbols\": {\"a\": {}}}", "symbols.a: expected exactly one of"},
      {"{\"symbols\": {\"a\": {\"svg\": \"a.svg\", \"sound\": \"a.ogg\"}}}", "exactly one of"},
      {"{\"symbols\": {\"a\": {\"svg\": \"\"}}}", "symbols.a.svg: must not be empty"},
      {"{\"symbols\": {\"a\": {\"svg\": \"a.svg#\"}}}", "expected \"file.svg#elementId\""},
      {"{\"symbols\": {\"a\": {\"picture\": \"a.png#x\"}}}", "needs svg art"},
      {"{\"symbols\": {\"a\": {\"svg\": \"a.svg\", \"origin\": [1]}}}", "origin: expected [x, y]"},
      {"{\"symbols\": {\"a\": {\"svg\": \"a.svg\", \"scale\": 2}}}", "unknown key \"scale\""},
      {"{\"symbols\": {\"a\": {\"text\": \"x\", \"color\": \"red\"}}}", "expected a colour"},
      {"{\"symbols\": {\"a\": {\"text\": \"x\", \"size\": -1}}}", "expected a size above 0"},
      {"{\"symbols\": {\"a\": {\"text\": \"x\", \"align\": \"middle\"}}}", "symbols.a.align"},
      {"{\"symbols\": {}, \"root\": \"none\"}", "root: unknown symbol \"none\""},
      {nested(70), "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    try {
      LibraryReader::read("bad.pkg", c.json);
      ADD_FAILURE() << c.json << ": expected a PackageError";
    } catch (const PackageError& error) {
      EXPECT_EQ(error.package(), "bad.pkg");
      EXPECT_EQ(error.entry(), "library.json");
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
          << c.json << " gave: " << error.what();
    }
  }
  // Within the limit the document is parsed and read, and fails only for its unknown key.
  try {
    LibraryReader::read("ok.pkg", nested(60));
    ADD_FAILURE() << "expected a PackageError";
  } catch (const PackageError& error) {
    EXPECT_NE(std::string(error.what()).find("unknown key \"x\""), std::string::npos);
  }
}

}  // namespace
}  // namespace runtime::module
