/*
 * Compares the complete text of the engine's error messages, and checks the replacer that fills
 * values into marked places of a text. Each message case pairs a function that builds an error
 * with the text it must give, and one parameterized test runs them all. The frame suffix needs a
 * clip with a timeline and has its own test. The texts are compared to the letter, so a change of
 * wording, code number or quoting has to be made here too.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "game_engine/error/ErrorAbstractClass.h"
#include "game_engine/error/ErrorInvalidLocation.h"
#include "game_engine/error/ErrorMethodIncompatibleParameters.h"
#include "game_engine/error/ErrorNoChildNamed.h"
#include "game_engine/error/ErrorNoChildNamedType.h"
#include "game_engine/error/ErrorNoChildType.h"
#include "game_engine/error/ErrorSingleton.h"
#include "game_engine/error/MarkerReplacer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"

namespace game_engine::error {
namespace {

using runtime::display::MovieClip;
using runtime::display::Sprite;

struct MessageCase {
  const char* what;
  // A function and not a finished text, so the error is built while its test runs and not when the
  // cases are registered.
  std::function<std::string()> compose;
  std::string expected;
};

class ErrorMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ErrorMessageTest, ComposesTheWholeText) {
  // No partial match is accepted, down to the full stop at the end.
  EXPECT_EQ(GetParam().compose(), GetParam().expected);
}

// The name lets a message show either "holder" or the type. When the result is used as a
// temporary, the sprite lives until the end of the whole expression, long enough for msg() to be
// called on the error.
std::shared_ptr<Sprite> holder() {
  auto sprite = std::make_shared<Sprite>();
  sprite->setName("holder");
  return sprite;
}

// The flag after the child's name or type chooses how the parent is described: false, also the
// default, gives its type, and true its name. A second flag asks for the frame, which a Sprite
// does not have, so that text is the same as without it. Internal errors have the codes 1 to 3
// here, and design errors 100 to 102 and 107.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorMessageTest,
    ::testing::Values(
        MessageCase{"singleton", [] { return ErrorSingleton(typeid(Sprite)).msg(); },
                    ">>> Error [Type: Internal] [Code: 2] Class \"runtime::display::Sprite\" "
                    "implements singleton and thus cannot be directly instantiated."},
        MessageCase{"abstract", [] { return ErrorAbstractClass(typeid(MovieClip)).msg(); },
                    ">>> Error [Type: Internal] [Code: 1] Class \"runtime::display::MovieClip\" "
                    "is abstract and thus cannot be directly instantiated."},
        MessageCase{
            "incompatible parameters",
            [] { return ErrorMethodIncompatibleParameters(*holder(), "replaceChild").msg(); },
            ">>> Error [Type: Internal] [Code: 3] Class \"runtime::display::Sprite\" has a "
            "method named \"replaceChild\" that received incompatible parameters."},
        MessageCase{"no child named, by type",
                    [] { return ErrorNoChildNamed(*holder(), "nxtbtn").msg(); },
                    ">>> Error [Type: Design] [Code: 100] Object of type "
                    "\"runtime::display::Sprite\" expects a child named \"nxtbtn\"."},
        MessageCase{"no child named, by name",
                    [] { return ErrorNoChildNamed(*holder(), "nxtbtn", true).msg(); },
                    ">>> Error [Type: Design] [Code: 100] Object named \"holder\" expects a child "
                    "named \"nxtbtn\"."},
        MessageCase{"no child named, not a clip on a frame",
                    [] { return ErrorNoChildNamed(*holder(), "nxtbtn", false, true).msg(); },
                    ">>> Error [Type: Design] [Code: 100] Object of type "
                    "\"runtime::display::Sprite\" expects a child named \"nxtbtn\"."},
        MessageCase{
            "no child named, with type",
            [] { return ErrorNoChildNamedType(*holder(), "lbtn2", typeid(MovieClip)).msg(); },
            ">>> Error [Type: Design] [Code: 102] Object of type "
            "\"runtime::display::Sprite\" expects a child named \"lbtn2\" and with type "
            "\"runtime::display::MovieClip\"."},
        MessageCase{"no child of type",
                    [] { return ErrorNoChildType(*holder(), typeid(MovieClip), true).msg(); },
                    ">>> Error [Type: Design] [Code: 101] Object named \"holder\" expects a child "
                    "with type \"runtime::display::MovieClip\"."},
        MessageCase{"invalid location",
                    [] {
                      // Held in a variable so that the parent is still there when the message
                      // reads its type and name. The case without a parent prints null for both.
                      auto parent = holder();
                      auto button = std::make_shared<MovieClip>();
                      parent->addChild(button);
                      return ErrorInvalidLocation(*button).msg();
                    },
                    ">>> Error [Type: Design] [Code: 107] Object of type "
                    "runtime::display::MovieClip has an invalid location. Parent info [ type "
                    ": runtime::display::Sprite , name : holder ]."},
        MessageCase{"invalid location without a parent",
                    [] { return ErrorInvalidLocation(*holder()).msg(); },
                    ">>> Error [Type: Design] [Code: 107] Object of type "
                    "runtime::display::Sprite has an invalid location. Parent info [ type : "
                    "null , name : null ]."}),
    [](const auto& info) {
      std::string name = info.param.what;
      // Test names may not hold spaces or commas. Each such character becomes one underscore, so
      // "no child of type" turns into "no_child_of_type", and a comma with its space gives two.
      for (char& c : name) {
        // The cast matters because isalnum() is undefined for negative values, which a plain char
        // can have.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(ErrorNoChildNamedOnFrame, EndsWithTheFrameTheClipStandsOn) {
  // A timeline of three empty frames, standing on the third.
  auto symbol = std::make_shared<runtime::display::ClipSymbol>();
  // More than one frame, so that the number in the message must come from the clip's position and
  // cannot be a fixed 1.
  symbol->frameCount = 3;
  auto clip = std::make_shared<MovieClip>(symbol, nullptr);
  clip->gotoAndStop(3);
  // The same flags as in the Sprite case above; here the clip has a current frame, so " on frame
  // 3" is added before the full stop.
  EXPECT_EQ(ErrorNoChildNamed(*clip, "shackle", false, true).msg(),
            ">>> Error [Type: Design] [Code: 100] Object of type \"runtime::display::MovieClip\" "
            "expects a child named \"shackle\" on frame 3.");
}

TEST(MarkerReplacer, FillsMarkersInOrderAndLeavesTheRest) {
  // Two values fill the first two markers and the third marker stays as text. With no marker, as
  // on the next line, the spare value is dropped.
  EXPECT_EQ(MarkerReplacer().replace("a % b % c %", {1, "two"}), "a 1 b two c %");
  EXPECT_EQ(MarkerReplacer().replace("no markers", {1}), "no markers");
  // Values are put in as they are, never read as back-references.
  EXPECT_EQ(MarkerReplacer("#").replace("[#]", {"$&$1"}), "[$&$1]");
  // The marker is a regular expression, so the braces have to be escaped to stand for themselves.
  // Numbers are written in their short form, 7 and 8.5.
  EXPECT_EQ(MarkerReplacer("\\{\\}").replace("x{}y{}", {7, 8.5}), "x7y8.5");
}

}  // namespace
}  // namespace game_engine::error
