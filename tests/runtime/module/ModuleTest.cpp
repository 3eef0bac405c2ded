/*
 * Opens packages built in memory from a JSON library and checks the display objects, sounds and
 * data that Module makes from them. Module::open refuses most broken content straight away with a
 * PackageError naming the entry, while createSymbol, sound and data look symbols up by name
 * afterwards. Faults inside art and Ogg sounds surface later, on first use or through readAllArt
 * and readAllSounds. ApplicationDomain then joins several modules under one set of names. The
 * class registry is shared by the whole process, so the test that adds to it also removes its
 * class.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/SvgArt.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/media/Sound.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/module/ClassRegistry.h"
#include "runtime/module/Module.h"
#include "runtime/module/PackageError.h"
#include "runtime/module/PackageWriter.h"
#include "runtime/render/ImageError.h"
#include "tests/runtime/module/TestAssets.h"

namespace runtime::module {
namespace {

using display::DisplayObject;
using display::MovieClip;

// Lists the names in child order, so a comparison checks the stacking of the layers as well as
// which children are present.
std::vector<std::string> childNames(const MovieClip& clip) {
  std::vector<std::string> names;
  for (int i = 0; i < clip.numChildren(); ++i) names.push_back(clip.getChildAt(i)->name());
  return names;
}

// Gives null when the object is null or is no MovieClip, which is why tests assert the result
// before using it.
std::shared_ptr<MovieClip> clipOf(const std::shared_ptr<DisplayObject>& object) {
  return std::dynamic_pointer_cast<MovieClip>(object);
}

TEST(ModuleTest, BuildsTheChildrenOfEachFrame) {
  // Frames count from 1 and a span includes both its ends: "a" lives on frames 1 and 2, "b" on 2
  // and 3, and "c", given a single number, on 3 alone. The key "3" changes the properties of "b"
  // from that frame on.
  auto module = Module::open("scene.pkg", TestAssets::package(R"({ "root": "Scene", "symbols": {
    "Box": { "frames": 1 },
    "Scene": { "frames": 3, "labels": { "end": 3 }, "layers": [
      { "spans": [ { "frames": [1, 2], "symbol": "Box", "name": "a", "x": 10 } ] },
      { "spans": [ { "frames": [2, 3], "symbol": "Box", "name": "b",
                     "keys": { "3": { "x": 30, "alpha": 0.5 } } } ] },
      { "spans": [ { "frames": 3, "symbol": "Box", "name": "c", "visible": false,
                     "filters": [ { "type": "glow", "color": "#FFD36B", "blurX": 9 } ] } ] } ] } } })"));
  auto scene = clipOf(module->createSymbol("Scene"));
  ASSERT_TRUE(scene);
  // Stopped, so that just the explicit moves below change the frame.
  scene->stop();
  EXPECT_EQ(scene->totalFrames(), 3);
  EXPECT_EQ(childNames(*scene), (std::vector<std::string>{"a"}));
  EXPECT_EQ(scene->getChildByName("a")->x(), 10);
  // Holding the pointer keeps this instance alive after the clip drops it. A later instance
  // therefore cannot reuse its address and pass for the same object in the last check.
  auto a = scene->getChildByName("a");

  scene->nextFrame();
  EXPECT_EQ(childNames(*scene), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(scene->getChildByName("a"), a) << "same instance while the span lasts";
  auto b = scene->getChildByName("b");

  // The label stands for frame 3, where the span of "a" is over, "b" carries on and "c" begins.
  scene->gotoAndStop("end");
  EXPECT_EQ(childNames(*scene), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(scene->getChildByName("b"), b);
  // The key is applied to the instance already on stage: "b" was made on frame 2 and takes its new
  // place and alpha without being replaced.
  EXPECT_EQ(b->x(), 30);
  EXPECT_EQ(b->alpha(), 0.5);
  auto c = scene->getChildByName("c");
  // An invisible child still counts as a child, and so it appeared in the list of names above.
  EXPECT_FALSE(c->visible());
  // Fatal on failure, because the lines after it index the first filter.
  ASSERT_EQ(c->filters().size(), 1u);
  EXPECT_EQ(c->filters()[0].color, 0xFFD36Bu);
  EXPECT_EQ(c->filters()[0].blurX, 9);

  // Frame 3 lies outside the span of "a", so the jump back enters that span afresh.
  scene->gotoAndStop(1);
  EXPECT_NE(scene->getChildByName("a"), a) << "a span entered again makes a new instance";
}

TEST(ModuleTest, MakesArtPicturesAndTextWithTheirOrigins) {
  // "left" and "centred" draw the same element and differ in their origin alone, so any difference
  // in bounds comes from the origin. "label" leaves out font and width to show the defaults.
  auto module = Module::open("leaves.pkg", TestAssets::package(R"({ "symbols": {
    "left": { "svg": "art/shapes.svg#left" },
    "centred": { "svg": "art/shapes.svg#left", "origin": [20, 20] },
    "whole": { "svg": "art/shapes.svg" },
    "pic": { "picture": "img/red.png", "origin": [2, 1], "smoothing": false },
    "hello": { "text": "Hello 你好", "size": 20, "color": "#FF0000", "align": "center",
               "width": 120 },
    "label": { "text": "Hi", "bold": true },
    "Scene": { "layers": [ { "spans": [ { "symbol": "centred", "name": "c", "x": 100 } ] } ] }
  } })"));

  auto left = std::dynamic_pointer_cast<display::SvgArt>(module->createSymbol("left"));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->elementId(), "left");
  // With no origin given, the element keeps its coordinates from the drawing: a 20 by 20 square
  // whose corner is at (10, 10).
  EXPECT_EQ(left->getBounds(nullptr), (geom::Rectangle{10, 10, 20, 20}));
  EXPECT_EQ(std::dynamic_pointer_cast<display::SvgArt>(module->createSymbol("whole"))->document(),
            left->document())
      << "one document for every symbol of the file";

  // The origin becomes the instance's (0, 0): the square now lies around it.
  auto centred = module->createSymbol("centred");
  EXPECT_EQ(centred->getBounds(nullptr), (geom::Rectangle{-10, -10, 20, 20}));
  auto scene = clipOf(module->createSymbol("Scene"));
  // The square covers -10 to 10 around its origin, and the instance stands at x 100, so it covers
  // 90 to 110 across. The point at 95 is inside and the one at 115 is outside.
  EXPECT_TRUE(scene->hitTestPoint(95, -5, true));
  EXPECT_FALSE(scene->hitTestPoint(115, 0, true));

  auto pic = module->createSymbol("pic");
  // The origin [2, 1] is the middle of a picture 4 wide and 2 high, so the bounds start at (-2,
  // -1).
  EXPECT_EQ(pic->getBounds(nullptr), (geom::Rectangle{-2, -1, 4, 2}));
  // A picture symbol is a Sprite with the Bitmap as its first child, so the cast to Bitmap has to
  // be made on the child.
  auto picture = std::dynamic_pointer_cast<display::Bitmap>(
      std::dynamic_pointer_cast<display::Sprite>(pic)->getChildAt(0));
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->smoothing());
  // The value is ARGB: full alpha, full red, no green or blue.
  EXPECT_EQ(picture->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);

  auto hello = std::dynamic_pointer_cast<display::TextField>(module->createSymbol("hello"));
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->text(), "Hello 你好");
  EXPECT_EQ(hello->size(), 20);
  EXPECT_EQ(hello->textColor(), 0xFF0000u);
  EXPECT_EQ(hello->align(), display::TextField::Align::CENTER);
  EXPECT_EQ(hello->boxWidth(), 120);
  // The library gives a width but no height. The exact height depends on the font's metrics, so
  // the test asks just that it exceed the text size of 20.
  EXPECT_GT(hello->boxHeight(), 20);
  auto label = std::dynamic_pointer_cast<display::TextField>(module->createSymbol("label"));
  EXPECT_EQ(label->font(), "DejaVu Sans");
  EXPECT_TRUE(label->bold());
  // Without a width the field fits itself to its text, growing from the left edge.
  EXPECT_EQ(label->autoSize(), display::TextField::AutoSize::LEFT);
}

TEST(ModuleTest, AMaskLayerMasksTheLayerBelow) {
  // Two ways to set a mask: a layer marked as a mask covers the layer listed just before it, and a
  // span can name another instance. "other" names "top", which is listed after it, so names must
  // be resolved whatever the order of the layers.
  auto module = Module::open("mask.pkg", TestAssets::package(R"({ "symbols": {
    "Box": { "frames": 1 },
    "Scene": { "layers": [
      { "spans": [ { "symbol": "Box", "name": "photo" } ] },
      { "mask": true, "spans": [ { "symbol": "Box", "name": "reveal" } ] },
      { "spans": [ { "symbol": "Box", "name": "other", "mask": "top" } ] },
      { "spans": [ { "symbol": "Box", "name": "top" } ] } ] } } })"));
  auto scene = clipOf(module->createSymbol("Scene"));
  EXPECT_EQ(scene->getChildByName("photo")->mask(), scene->getChildByName("reveal"));
  EXPECT_EQ(scene->getChildByName("other")->mask(), scene->getChildByName("top"));
  // The mask relation runs one way: the mask itself is not masked.
  EXPECT_EQ(scene->getChildByName("reveal")->mask(), nullptr);
}

class TestLock : public MovieClip {
 public:
  // The MovieClip base is fully constructed before the member initialiser runs, so the count shows
  // which children exist by the time a derived class's own code starts. Code in such a constructor
  // can then look up its timeline children.
  TestLock() : childrenAtConstruction(numChildren()) { stop(); }
  int childrenAtConstruction;
};

TEST(ModuleTest, RegisteredClassesMakeTheirSymbols) {
  // One registry serves the whole process. The class is added before a symbol that needs it is
  // created, and removed at the end so that it does not reach other tests.
  ClassRegistry& registry = ClassRegistry::instance();
  registry.add<TestLock>("TestLock");
  auto module = Module::open("classes.pkg", TestAssets::package(R"({ "symbols": {
    "Box": { "frames": 1 },
    "LevelLock": { "class": "TestLock", "frames": 30, "layers": [
      { "spans": [ { "symbol": "Box", "name": "shackle" } ] } ] },
    "Later": { "class": "NotRegistered", "frames": 2 },
    "Button": { "layers": [ { "spans": [ { "symbol": "LevelLock", "name": "llock" } ] } ] } } })"));

  auto lock = std::dynamic_pointer_cast<TestLock>(module->createSymbol("LevelLock"));
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->childrenAtConstruction, 1)
      << "the timeline's first frame exists in the constructor";
  EXPECT_TRUE(lock->getChildByName("shackle"));
  EXPECT_EQ(lock->totalFrames(), 30);
  // The stop() made in the constructor still holds once the symbol has been created; making the
  // symbol does not set it playing again.
  EXPECT_FALSE(lock->isPlaying());

  auto button = clipOf(module->createSymbol("Button"));
  EXPECT_TRUE(std::dynamic_pointer_cast<TestLock>(button->getChildByName("llock")))
      << "a class placed on a timeline is made by the class too";

  // A class the program does not have yet makes a plain clip with the timeline.
  auto later = clipOf(module->createSymbol("Later"));
  ASSERT_TRUE(later);
  EXPECT_EQ(later->totalFrames(), 2);
  EXPECT_FALSE(std::dynamic_pointer_cast<TestLock>(later));

  EXPECT_TRUE(registry.remove("TestLock"));
  EXPECT_FALSE(registry.contains("TestLock"));
  // Asking the registry directly for an unknown class throws, whereas a symbol naming one, such as
  // "Later" above, falls back to a plain clip.
  EXPECT_THROW(registry.create("TestLock", nullptr, nullptr), std::out_of_range);
}

TEST(ModuleTest, SoundsAndDataByName) {
  auto module = Module::open("media.pkg", TestAssets::package(R"({ "symbols": {
    "beep": { "sound": "audio/beep.wav" }, "blob": { "data": "bin/blob" } } })",
                                                              {{"bin/blob", {1, 2, 3}}}));
  auto beep = module->sound("beep");
  ASSERT_TRUE(beep);
  // The sound carries its symbol name, not the path of its entry.
  EXPECT_EQ(beep->name(), "beep");
  EXPECT_DOUBLE_EQ(beep->length(), 100);
  EXPECT_EQ(module->sound("beep")->data(), beep->data()) << "decoded once";
  EXPECT_EQ(*module->data("blob"), (Package::Bytes{1, 2, 3}));
  // A symbol of another kind gives null, just as an unknown name does, so a caller cannot tell the
  // two apart from the result.
  EXPECT_EQ(module->sound("blob"), nullptr);
  EXPECT_EQ(module->data("beep"), nullptr);
  EXPECT_EQ(module->createSymbol("beep"), nullptr);
  EXPECT_EQ(module->createSymbol("nothing"), nullptr);
}

TEST(ModuleTest, BrokenPackagesNameTheEntry) {
  const std::string art = R"({ "symbols": { "a": { "svg": "art/shapes.svg#left" } } })";
  struct Case {
    const char* what;
    TestAssets::Bytes bytes;
    std::string entry;
  };
  // The expected entry tells where the fault lies. A file that is no archive has no entry to name;
  // a bad symbol table, an unknown symbol or a clip containing itself is laid to library.json; a
  // faulty asset is laid to its own path, without the element id after the "#".
  std::vector<Case> cases = {
      {"not a zip", TestAssets::bytes("just text"), ""},
      {"no library",
       [] {
         PackageWriter writer;
         writer.add("art/shapes.svg", TestAssets::svg());
         return writer.finish();
       }(),
       "library.json"},
      {"malformed library", TestAssets::package("{ \"symbols\": "), "library.json"},
      {"unknown symbol",
       TestAssets::package(
           R"({ "symbols": { "C": { "layers": [ { "spans": [ { "symbol": "x" } ] } ] } } })"),
       "library.json"},
      {"cycle",
       TestAssets::package(
           R"({ "symbols": { "C": { "layers": [ { "spans": [ { "symbol": "C" } ] } ] } } })"),
       "library.json"},
      {"missing asset", TestAssets::package(R"({ "symbols": { "a": { "svg": "art/none.svg" } } })"),
       "art/none.svg"},
      {"broken svg", TestAssets::package(art, {{"art/shapes.svg", TestAssets::bytes("<svg")}}),
       "art/shapes.svg"},
      {"missing element",
       TestAssets::package(R"({ "symbols": { "a": { "svg": "art/shapes.svg#middle" } } })"),
       "art/shapes.svg"},
      {"broken picture",
       TestAssets::package(R"({ "symbols": { "p": { "picture": "img/red.png" } } })",
                           {{"img/red.png", TestAssets::bytes("\x89PNG broken")}}),
       "img/red.png"},
      {"broken sound",
       TestAssets::package(R"({ "symbols": { "s": { "sound": "audio/beep.wav" } } })",
                           {{"audio/beep.wav", TestAssets::bytes("RIFF....WAVEjunk")}}),
       "audio/beep.wav"},
  };
  for (const Case& c : cases) {
    try {
      // Opening alone must fail: no symbol is created, so the cycle and the broken assets have to
      // be found here.
      Module::open("broken.pkg", c.bytes);
      ADD_FAILURE() << c.what << ": expected a PackageError";
    } catch (const PackageError& error) {
      EXPECT_EQ(error.package(), "broken.pkg") << c.what;
      EXPECT_EQ(error.entry(), c.entry) << c.what << ": " << error.what();
    }
  }
}

// Art librsvg refuses is well-formed XML: it opens and is placed, fails where it is first
// measured or shown, and fails the check that reads every document, naming its entry.
TEST(ModuleTest, ArtLibrsvgRefusesFailsWhenFirstReadNamingTheEntry) {
  const auto module = Module::open(
      "art.pkg",
      TestAssets::package(
          R"({ "symbols": { "a": { "svg": "art/flat.svg#r" } } })",
          {{"art/flat.svg", TestAssets::bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                              R"(width="10" height="0">)"
                                              R"(<rect id="r" width="5" height="5"/></svg>)")}}));
  // Creating the symbol has to succeed, because the drawing is not rendered until something asks
  // for its size.
  const auto art = module->createSymbol("a");
  ASSERT_NE(art, nullptr);
  // The error on first use is an ImageError from rendering. The same fault found by readAllArt
  // below arrives as a PackageError, which can name the entry.
  EXPECT_THROW(art->width(), render::ImageError);
  try {
    module->readAllArt();
    ADD_FAILURE() << "expected a PackageError";
  } catch (const PackageError& error) {
    EXPECT_EQ(error.entry(), "art/flat.svg") << error.what();
  }
}

// An Ogg Vorbis stream is read when first played: one broken past its first bytes opens, plays
// as silence of no length, and fails the check that decodes every sound, naming its entry.
TEST(ModuleTest, ABrokenOggSoundIsSilentAndFailsTheCheckOfEverySound) {
  const auto module = Module::open(
      "sound.pkg",
      TestAssets::package(R"({ "symbols": { "s": { "sound": "audio/tune.ogg" } } })",
                          {{"audio/tune.ogg", TestAssets::bytes("OggS and then nothing")}}));
  const auto sound = module->sound("s");
  ASSERT_NE(sound, nullptr);
  // Asking for the length makes the stream be read. The failure turns into zero frames rather than
  // an exception, so playback code needs no handler.
  EXPECT_EQ(sound->data()->frames(), 0u);
  try {
    // The sound has already been read as silence at this point, and the check must still report
    // it.
    module->readAllSounds();
    ADD_FAILURE() << "expected a PackageError";
  } catch (const PackageError& error) {
    EXPECT_EQ(error.entry(), "audio/tune.ogg") << error.what();
  }
}

TEST(ModuleTest, TheFirstDefinitionStays) {
  // Both modules define "Shared", with 2 frames here and 5 in the second, so the frame count tells
  // which definition was used.
  auto first = Module::open("first.pkg", TestAssets::package(R"({ "symbols": {
    "Shared": { "frames": 2 }, "OnlyFirst": { "frames": 1 } } })"));
  auto second = Module::open("second.pkg", TestAssets::package(R"({ "symbols": {
    "Shared": { "frames": 5 }, "OnlySecond": { "sound": "audio/beep.wav" } } })"));

  ApplicationDomain domain;
  EXPECT_TRUE(domain.add(first).empty());
  // add returns the names it did not take because they were defined already. The module's other
  // symbols still join, as "OnlySecond" shows below.
  EXPECT_EQ(domain.add(second), (std::vector<std::string>{"Shared"}));
  EXPECT_EQ(clipOf(domain.create("Shared"))->totalFrames(), 2);
  EXPECT_EQ(domain.definingModule("Shared"), first);
  EXPECT_EQ(domain.definingModule("OnlySecond"), second);
  EXPECT_EQ(domain.sound("OnlySecond")->name(), "OnlySecond");
  EXPECT_EQ(domain.definitionNames(),
            (std::vector<std::string>{"OnlyFirst", "OnlySecond", "Shared"}));
  // The domain throws where Module returns null, both for an unknown name and for a name of the
  // wrong kind: "OnlySecond" exists, but as a sound.
  EXPECT_THROW(domain.create("Missing"), std::out_of_range);
  EXPECT_THROW(domain.create("OnlySecond"), std::out_of_range);
  EXPECT_THROW(domain.data("OnlySecond"), std::out_of_range);

  // A child domain sees its parent's definitions first.
  auto parent = std::make_shared<ApplicationDomain>();
  parent->add(second);
  ApplicationDomain child(parent);
  // The child holds nothing of its own yet, and "Shared" is still reported, because the parent has
  // it from the second module. Creating it through the child gives the 5 frames of that
  // definition.
  EXPECT_EQ(child.add(first), (std::vector<std::string>{"Shared"}));
  EXPECT_EQ(clipOf(child.create("Shared"))->totalFrames(), 5);
  EXPECT_EQ(child.definingModule("OnlyFirst"), first);
  // Definitions are seen downwards only: what the child adds stays unknown to its parent.
  EXPECT_FALSE(parent->hasDefinition("OnlyFirst"));
}

}  // namespace
}  // namespace runtime::module
