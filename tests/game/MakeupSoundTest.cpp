#include <gtest/gtest.h>

#include "tests/game/MakeupRun.h"

namespace tests::game {
namespace {

using MakeupSound = MakeupRun;

bool sounding(const RecordingAudioBackend& sound, const std::string& name) {
  for (const auto& playing : sound.playing()) {
    if (playing == name) return true;
  }
  return false;
}

// A category and a colour each have their sound, the hint is spoken as it shows, and the brush
// swishes for as long as a stroke lasts: one looping sound a stroke, not one a move.
TEST_F(MakeupSound, PicksSoundTheHintSpeaksAndTheBrushSwishesWhileItPaints) {
  ASSERT_TRUE(pick(4, "slips2"));
  EXPECT_EQ(plays("categoryPick").size(), 1u);
  EXPECT_EQ(plays("colourPick").size(), 1u);
  ASSERT_TRUE(run("expect //hnt visible"));
  ASSERT_EQ(plays("voHint").size(), 1u);
  // With the brush held, the hint's speaker says it again: the brush stands aside over it.
  ASSERT_TRUE(run("move //hnt/spkbtn\nexpect //brush4 hidden\ntap //hnt/spkbtn"));
  EXPECT_EQ(plays("voHint").size(), 2u);
  EXPECT_TRUE(plays("brushLoop").empty());

  const auto start = piece("lips", 0);
  ASSERT_TRUE(run("move " + pos(start) + "\ndown " + pos(start)));
  EXPECT_TRUE(sounding(sound(), "brushLoop"));
  ASSERT_EQ(plays("brushLoop").size(), 1u);
  EXPECT_GT(plays("brushLoop")[0].plays, 1000);
  ASSERT_TRUE(run("move " + pos(piece("lips", 1)) + "\nframes 2\nmove " + pos(piece("lips", 2)) +
                  "\nframes 2"));
  EXPECT_EQ(plays("brushLoop").size(), 1u);
  EXPECT_TRUE(sounding(sound(), "brushLoop"));
  ASSERT_TRUE(run("up " + pos(piece("lips", 2))));
  EXPECT_FALSE(sounding(sound(), "brushLoop"));

  // Muted, a stroke paints in silence.
  ASSERT_TRUE(run("tap //mute_btn\nexpect //mute_btn frame 2"));
  ASSERT_TRUE(stroke({piece("lips", 3), piece("lips", 4)}));
  EXPECT_EQ(plays("brushLoop").size(), 1u);
  EXPECT_FALSE(unpainted("lips")[4]);
}

}  // namespace
}  // namespace tests::game
