/*
 * Feeds JSON text straight to LibraryReader::read and checks either the Library that comes back or
 * the PackageError it throws. Symbols land in a map by name, and each holds a variant that the
 * tests open with std::get, which throws when the kind is not the one asked for. The clip tests go
 * on into layers, spans and keys, and into the separate table of placements that carry visibility
 * and filters. The rejecting tests pair a document with a piece of the expected message, so the
 * wording and the path inside a message are part of what is tested. The reader gets only a package
 * name and text, so asset paths stay plain strings here.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "runtime/display/ClipSymbol.h"
#include "runtime/module/LibraryReader.h"
#include "runtime/module/PackageError.h"

namespace runtime::module {
namespace {

// One document holds a symbol of each kind that is not a clip. The key that names the content
// ("svg", "picture", "sound", "data" or "text") decides which alternative of the variant is
// filled.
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
  // A fatal check, because the at() calls below would throw on a missing symbol and hide the wrong
  // count.
  ASSERT_EQ(library.symbols.size(), 6u);

  // The svg reference is split at the '#': "art/stage.svg#star" gives the file "art/stage.svg" and
  // the element "star". The origin list is read as x, then y, and may be negative or fractional.
  const auto& star = std::get<Symbol::Art>(library.symbols.at("star").content);
  EXPECT_EQ(star.file, "art/stage.svg");
  EXPECT_EQ(star.element, "star");
  EXPECT_EQ(star.origin.x, 10);
  EXPECT_EQ(star.origin.y, -4.5);
  // A reference without '#' stands for the whole file and leaves the element empty.
  EXPECT_EQ(std::get<Symbol::Art>(library.symbols.at("stage").content).element, "");
  EXPECT_FALSE(std::get<Symbol::Picture>(library.symbols.at("photo").content).smoothing);
  EXPECT_EQ(std::get<Symbol::Sound>(library.symbols.at("clk").content).file, "audio/click.ogg");
  EXPECT_EQ(std::get<Symbol::Data>(library.symbols.at("game").content).file, "game.pkg");

  const auto& hello = std::get<Symbol::Text>(library.symbols.at("hello").content);
  EXPECT_EQ(hello.text, "你好 Ballet");
  EXPECT_EQ(hello.font, "Noto Sans CJK SC");
  EXPECT_EQ(hello.size, 30);
  // The colour is read as six hex digits in either case, with no alpha byte: "#FF66aa" gives
  // 0xFF66AA.
  EXPECT_EQ(hello.color, 0xFF66AAu);
  EXPECT_TRUE(hello.bold);
  EXPECT_EQ(hello.align, "center");
  EXPECT_EQ(hello.width, 200);
  // The document gives a width but no height, and the missing one reads as 0.
  EXPECT_EQ(hello.height, 0);
}

// The LevelLock clip has four layers, listed from the bottom up: the shackle, a mask layer with
// two spans, a layer masked by instance name, and the layer that holds that instance.
TEST(LibraryReaderTest, ReadsClipTimelines) {
  Library library = LibraryReader::read("demo.pkg", R"({ "symbols": {
    "lockArt": { "svg": "lock.svg#shackle" },
    "glowArt": { "svg": "lock.svg#glow" },
    "LevelLock": { "class": "LevelLock", "frames": 30, "labels": { "open": 2 },
      "layers": [
        { "spans": [ { "frames": [1, 30], "symbol": "lockArt", "name": "shackle", "x": 5,
            "keys": { "30": { "y": -18, "rotation": 25 }, "2": { "y": 0, "alpha": 0.5 } } } ] },
        { "name": "light", "mask": true, "spans": [
            { "frames": 4, "symbol": "glowArt", "name": "light", "visible": false,
              "filters": [ { "type": "glow", "color": "#FFD36B", "blurX": 12, "quality": 3,
                             "inner": true } ] },
            { "frames": [5, 30], "symbol": "glowArt" } ] },
        { "spans": [ { "symbol": "lockArt", "mask": "top" } ] },
        { "spans": [ { "symbol": "lockArt", "name": "top" } ] } ] },
    "Plain": { "layers": [ { "spans": [ { "symbol": "LevelLock" } ] } ] }
  } })");
  const auto& lock = std::get<Symbol::Clip>(library.symbols.at("LevelLock").content);
  EXPECT_EQ(lock.className, "LevelLock");
  // The timeline is held through a pointer, and the reference stays good only as long as `library`
  // lives.
  const display::ClipSymbol& timeline = *lock.timeline;
  EXPECT_EQ(timeline.frameCount, 30);
  EXPECT_EQ(timeline.labels.at("open"), 2);
  ASSERT_EQ(timeline.layers.size(), 4u);

  const auto& shackle = timeline.layers[0].spans.at(0);
  EXPECT_EQ(shackle.symbol, "lockArt");
  EXPECT_EQ(shackle.instanceName, "shackle");
  EXPECT_EQ(shackle.base.x, 5);
  // Keys are written in the order 30, 2 and named by strings, yet they are looked up by frame
  // number, so the order in the document does not matter.
  ASSERT_EQ(shackle.keys.size(), 2u);
  EXPECT_EQ(shackle.keys.at(2).alpha, 0.5);
  // A property that a key leaves out stays unset instead of becoming 0. That difference lets a
  // tween tell "x is 0 here" from "this key says nothing about x".
  EXPECT_FALSE(shackle.keys.at(2).x.has_value());
  EXPECT_EQ(shackle.keys.at(30).rotation, 25);
  // Between the keys the timeline tweens, holding what a key leaves out.
  EXPECT_EQ(shackle.placementAt(16).rotation, 12.5);
  // Frame 16 is 14 of the 28 frames from key 2 to key 30, so the rotation is halfway from 0 to 25,
  // which is 12.5. Key 30 names no alpha, so the 0.5 of key 2 is held.
  EXPECT_EQ(shackle.placementAt(16).alpha, 0.5);

  // The mask layer masks the layer below it; a span's mask names the layer of an instance.
  EXPECT_EQ(timeline.layers[0].maskLayer, 1u);
  // A mask layer has no mask of its own; only the layer it covers records one.
  EXPECT_FALSE(timeline.layers[1].maskLayer.has_value());
  // Layers are counted from 0. The span in layer 2 names "top", an instance that comes later in
  // the list, in layer 3, so the name can be resolved only once the whole list of layers is known.
  EXPECT_EQ(timeline.layers[2].maskLayer, 3u);

  // Visibility and filters travel with the span under a name of the library's placements.
  const auto& light = timeline.layers[1].spans;
  // A single number in "frames" is a span of that one frame, so first and last are both 4.
  EXPECT_EQ(light[0].firstFrame, 4);
  EXPECT_EQ(light[0].lastFrame, 4);
  // The second span sets neither visibility nor filters and keeps the plain symbol name.
  EXPECT_EQ(light[1].symbol, "glowArt");
  // The first span's symbol is a key into `placed`, not the name written in the document. symbolOf
  // leads from that key back to "glowArt", so code that needs the real symbol must go through it.
  ASSERT_EQ(library.placed.count(light[0].symbol), 1u);
  EXPECT_EQ(library.symbolOf(light[0].symbol), "glowArt");
  const Library::Placed& placed = library.placed.at(light[0].symbol);
  EXPECT_FALSE(placed.visible);
  ASSERT_EQ(placed.filters.size(), 1u);
  EXPECT_EQ(placed.filters[0].color, 0xFFD36Bu);
  EXPECT_EQ(placed.filters[0].blurX, 12);
  // blurY is not in the document and reads as 6 although blurX is 12, so it has a default of its
  // own and does not follow blurX.
  EXPECT_EQ(placed.filters[0].blurY, 6);
  EXPECT_EQ(placed.filters[0].quality, 3);
  EXPECT_TRUE(placed.filters[0].inner);

  const auto& plain = std::get<Symbol::Clip>(library.symbols.at("Plain").content);
  EXPECT_EQ(plain.className, "");
  // Without "frames" the clip is one frame long, and a span without "frames" ends on that same
  // frame.
  EXPECT_EQ(plain.timeline->frameCount, 1);
  EXPECT_EQ(plain.timeline->layers[0].spans[0].lastFrame, 1);
}

// Wraps the text of one clip as symbol "C", next to a drawable "art" and a sound "snd" that its
// spans can refer to. The body is pasted in as it is, so it must be a complete JSON value; error
// paths then begin with "symbols.C".
std::string clip(const std::string& body) {
  return R"({ "symbols": { "art": { "svg": "a.svg" }, "snd": { "sound": "a.ogg" }, "C": )" + body +
         "}}";
}

// Each case breaks one rule of clips: number ranges, required and unknown keys, references,
// overlapping spans, masks, and clips that contain themselves.
TEST(LibraryReaderTest, RejectsBrokenClips) {
  struct Case {
    std::string json;
    std::string reason;
  };
  // Several limits depend on values read before. In a clip of 5 frames, the span [4, 6] is refused
  // with the range 4 to 5, because the end must lie between the span's own start and the clip's
  // last frame. Both ends of a span count, so [1, 5] and [5, 9] overlap at frame 5. Masks are held
  // to one partner on each side: a layer has at most one mask, and a mask serves one layer.
  std::vector<Case> cases = {
      {clip(R"({ "frames": 0 })"), "symbols.C.frames: expected a whole number from 1 to 100000"},
      {clip(R"({ "frames": 2.5 })"), "expected a whole number"},
      {clip(R"({ "labels": { "a": 3 } })"), "symbols.C.labels.a: expected a whole number from 1"},
      {clip(R"({ "layers": {} })"), "expected a list of layers"},
      {clip(R"({ "layers": [ {} ] })"), "symbols.C.layers[0]: missing \"spans\""},
      {clip(R"({ "layers": [ { "spans": [ {} ] } ] })"), "layers[0].spans[0]: missing \"symbol\""},
      {clip(R"({ "layers": [ { "spans": [ { "symbol": "nothing" } ] } ] })"),
       "symbols.C.layers[0].spans[0].symbol: unknown symbol \"nothing\""},
      {clip(R"({ "layers": [ { "spans": [ { "symbol": "snd" } ] } ] })"),
       "\"snd\" cannot be placed on a timeline"},
      {clip(
           R"({ "frames": 5, "layers": [ { "spans": [ { "symbol": "art", "frames": [4, 6] } ] } ] })"),
       "frames: expected a whole number from 4 to 5"},
      {clip(
           R"({ "frames": 5, "layers": [ { "spans": [ { "symbol": "art", "frames": [3, 2] } ] } ] })"),
       "expected a whole number from 3 to 5"},
      {clip(R"({ "frames": 9, "layers": [ { "spans": [ { "symbol": "art", "frames": [1, 5] },
                                                        { "symbol": "art", "frames": [5, 9] } ] } ] })"),
       "spans overlap at frame 5"},
      {clip(R"({ "frames": 9, "layers": [ { "spans": [ { "symbol": "art", "frames": [2, 5],
                                                         "keys": { "6": { "x": 1 } } } ] } ] })"),
       "key frame 6 lies outside the span's frames 2-5"},
      {clip(R"({ "layers": [ { "spans": [ { "symbol": "art", "keys": { "one": {} } } ] } ] })"),
       "key \"one\" is not a frame number"},
      {clip(
           R"({ "layers": [ { "spans": [ { "symbol": "art", "keys": { "1": { "visible": false } } } ] } ] })"),
       "unknown key \"visible\""},
      {clip(R"({ "layers": [ { "spans": [ { "symbol": "art", "x": "1" } ] } ] })"),
       "spans[0].x: expected a number"},
      {clip(
           R"({ "layers": [ { "spans": [ { "symbol": "art", "filters": [ { "type": "blur" } ] } ] } ] })"),
       "filters[0].type: expected \"glow\""},
      {clip(
           R"({ "layers": [ { "spans": [ { "symbol": "art", "filters": [ { "type": "glow", "quality": 99 } ] } ] } ] })"),
       "quality: expected a whole number from 1 to 15"},
      {clip(
           R"({ "layers": [ { "spans": [ { "symbol": "art", "filters": [ { "type": "glow", "alpha": 2 } ] } ] } ] })"),
       "alpha: expected a number from 0 to 1"},
      {clip(R"({ "layers": [ { "mask": true, "spans": [] } ] })"),
       "layers[0].mask: the bottom layer has no layer below it to mask"},
      {clip(
           R"({ "layers": [ { "spans": [] }, { "mask": true, "spans": [] }, { "mask": true, "spans": [] } ] })"),
       "symbols.C.layers[1]: a mask layer cannot be masked"},
      {clip(R"({ "layers": [ { "spans": [ { "symbol": "art", "name": "a", "mask": "b" } ] } ] })"),
       "spans[0].mask: no instance named \"b\" in this clip"},
      {clip(R"({ "layers": [ { "spans": [ { "symbol": "art", "name": "a", "mask": "a" } ] } ] })"),
       "a layer cannot mask itself"},
      {clip(R"({ "frames": 2, "layers": [ { "spans": [ { "symbol": "art", "name": "m" } ] },
                               { "spans": [ { "symbol": "art", "frames": 1, "mask": "m" },
                                            { "symbol": "art", "frames": 2 } ] } ] })"),
       "layers[1].spans[1].mask: every span of a layer names the same mask"},
      {clip(R"({ "layers": [ { "spans": [ { "symbol": "art", "name": "m" } ] },
                             { "spans": [ { "symbol": "art", "mask": "m" } ] },
                             { "spans": [ { "symbol": "art", "mask": "m" } ] } ] })"),
       "symbols.C.layers[0]: a mask layer masks one layer only"},
      {clip(R"({ "layers": [ { "spans": [ { "symbol": "art", "name": "m" } ] },
                             { "spans": [ { "symbol": "art", "mask": "m" } ] },
                             { "mask": true, "spans": [ { "symbol": "art" } ] } ] })"),
       "the layer is masked by the layer above it already"},
      {R"({ "symbols": { "a\u0001": { "svg": "a.svg" } } })", "must not hold control characters"},
      {clip(R"({ "layers": [ { "spans": [ { "symbol": "C" } ] } ] })"),
       "symbols.C: a clip contains itself: C > C"},
      {R"({ "symbols": { "A": { "layers": [ { "spans": [ { "symbol": "B" } ] } ] },
                         "B": { "layers": [ { "spans": [ { "symbol": "art" } ] }, { "spans": [ { "symbol": "A" } ] } ] },
                         "art": { "svg": "a.svg" } } })",
       "a clip contains itself: A > B > A"},
  };
  // The loop goes on after a failed case, since neither check below is fatal. An exception of
  // another type is not caught and ends the test.
  for (const Case& c : cases) {
    try {
      LibraryReader::read("bad.pkg", c.json);
      // Reached only when read() returns normally, which means that the broken document was
      // accepted.
      ADD_FAILURE() << c.json << ": expected a PackageError";
    } catch (const PackageError& error) {
      // The reason is searched for anywhere in the message, because what() also carries the
      // package, the entry and often a longer path around it.
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
          << c.json << " gave: " << error.what();
    }
  }
}

TEST(LibraryReaderTest, BoundsClipNesting) {
  // A chain of clips one inside the next, deeper than the limit.
  std::string json = R"({ "symbols": { "art": { "svg": "a.svg" })";
  // C0 holds the art, C1 holds C0, and so on up to C69. The clips are siblings in the JSON and
  // refer to each other by name, so the text stays shallow and only the limit on clip nesting is
  // reached, not the one on JSON depth.
  for (int i = 0; i < 70; ++i) {
    std::string inner = i == 0 ? "art" : "C" + std::to_string(i - 1);
    json += ", \"C" + std::to_string(i) + "\": { \"layers\": [ { \"spans\": [ { \"symbol\": \"" +
            inner + "\" } ] } ] }";
  }
  // Closes the "symbols" object and the document, which the first piece of text left open.
  json += "}}";
  try {
    LibraryReader::read("deep.pkg", json);
    ADD_FAILURE() << "expected a PackageError";
  } catch (const PackageError& error) {
    EXPECT_NE(std::string(error.what()).find("clips nested deeper than 64 levels"),
              std::string::npos)
        << error.what();
  }
  // The same text is accepted once the limit is above the 70 levels of the chain, which shows that
  // depth was its only fault. The 71 symbols are the 70 clips and the art.
  LibraryReader::Limits roomy;
  roomy.maxNesting = 80;
  EXPECT_EQ(LibraryReader::read("deep.pkg", json, roomy).symbols.size(), 71u);
}

// Valid JSON with `depth` lists one inside the next under the key "x", which the reader does not
// know. What fails first therefore depends on the depth alone.
std::string nested(int depth) {
  return "{\"symbols\": {}, \"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// These documents fail outside clips: in the JSON syntax, at the top level, or in a symbol that is
// not a clip.
TEST(LibraryReaderTest, RejectsBrokenDocumentsNamingThePlace) {
  struct Case {
    std::string json;
    std::string reason;
  };
  // A reason that starts with a path, such as "symbols.a.svg", also pins the place that the reader
  // reports. The last case is well formed and fails by its depth of 70 against the limit of 64.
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
      // The package is the name given to read(), while the entry is "library.json" although the
      // reader was handed only text. Callers can use both without parsing the message.
      EXPECT_EQ(error.package(), "bad.pkg");
      EXPECT_EQ(error.entry(), "library.json");
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
          << c.json << " gave: " << error.what();
    }
  }
  // Within the limit the document is parsed and read, and fails only for its unknown key.
  try {
    // With 60 lists the text stays below the limit, so the error moves on from the depth to the
    // key "x".
    LibraryReader::read("ok.pkg", nested(60));
    ADD_FAILURE() << "expected a PackageError";
  } catch (const PackageError& error) {
    EXPECT_NE(std::string(error.what()).find("unknown key \"x\""), std::string::npos);
  }
}

}  // namespace
}  // namespace runtime::module
