/*
 * Checks how playing, stopping and resetting an animation reaches the clips nested in it, and when
 * its callbacks run. The fixture puts a plain clip with a grandchild, and an inner animation, into
 * an outer one. Its clock is manual, so time moves when a test advances the loop. Done and info
 * marks travel up from the clip that announces them to the animation around it, which passes
 * itself to its callbacks as the first argument. A parameterized suite at the end repeats one
 * removal check for several callback types, each with its own way of raising the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/animation/Animation.h"
#include "game_engine/callback/makeCallBack.h"
#include "runtime/display/Stage.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"

namespace game_engine::animation {
namespace {

using runtime::display::ClipSymbol;
using runtime::display::MovieClip;
using runtime::value::Value;

// Sets the frame count alone: the clips get a length to play through, with no content on their
// frames.
std::shared_ptr<const ClipSymbol> frames(int count) {
  auto symbol = std::make_shared<ClipSymbol>();
  symbol->frameCount = count;
  return symbol;
}

// An animation of 6 frames holding a plain clip (with a clip of its own) and an inner animation,
// on a stage at 30 frames per second whose timelines advance with the frames.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loop.makeCurrent();
    stage->setFrameRate(30);
    // With 30 frames per second a second is exactly 30 advanced frames, which the play time test
    // counts on.
    loop.setFrameRate(30);
    // This ties the timelines to the loop: advancing the loop's frames is what moves
    // currentFrame() of the clips on the stage.
    loop.setTimelines([this] { stage->advanceTimelines(); });
    outer = make(6);
    plain->addChild(grandchild);
    outer->addChild(plain);
    outer->addChild(inner);
    // Clips play from the start; these were added after the animation stopped itself.
    outer->stopAnimation();
  }
  // Entity::make is given no symbol, so the scope supplies the timeline to the clip built while it
  // is alive. It has to be declared before the make call and last until the call returns.
  static std::shared_ptr<Animation> make(int frameCount) {
    MovieClip::TimelineScope timeline(frames(frameCount), nullptr);
    return entity::Entity::make<Animation>();
  }
  // Writes one entry per call, the arguments joined by commas and an Animation shown as a word: an
  // info call with "curtain up" gives "animation,curtain up". The vector is held by reference, so
  // it must outlive the callback.
  Value recorder(std::vector<std::string>& into) {
    return callback::makeCallBack([&into](const std::vector<Value>& args) {
      std::string call;
      for (const Value& arg : args) {
        call += (call.empty() ? "" : ",") +
                (arg.as<Animation>() ? std::string("animation") : arg.toText());
      }
      into.push_back(call);
    });
  }

  // The order of these members matters: the loop is built on the clock, and as members are
  // destroyed in reverse, the clips and the stage go before both. The clips with initializers are
  // built before SetUp() runs, so before the loop is made current.
  runtime::system::Clock clock{runtime::system::Clock::Kind::MANUAL};
  runtime::system::FrameLoop loop{clock};
  std::shared_ptr<runtime::display::Stage> stage =
      std::make_shared<runtime::display::Stage>(800, 600);
  std::shared_ptr<Animation> outer;
  std::shared_ptr<Animation> inner = make(4);
  std::shared_ptr<MovieClip> plain = std::make_shared<MovieClip>(frames(5), nullptr);
  std::shared_ptr<MovieClip> grandchild = std::make_shared<MovieClip>(frames(5), nullptr);
};

TEST_F(AnimationTest, StartsStoppedAndPlaysToTheDepthAsked) {
  EXPECT_FALSE(outer->isPlaying());
  EXPECT_FALSE(outer->playing());
  outer->playAnimation(1);
  EXPECT_TRUE(outer->isPlaying());
  EXPECT_TRUE(plain->isPlaying());
  EXPECT_FALSE(grandchild->isPlaying()) << "depth 1 plays the children only";
  EXPECT_TRUE(inner->playing()) << "an inner animation plays all of itself";
  outer->stopAnimation();
  EXPECT_FALSE(outer->isPlaying());
  EXPECT_FALSE(plain->isPlaying());
  EXPECT_FALSE(inner->playing());

  // Without a depth, playing goes all the way down and reaches the grandchild, which depth 1 left
  // alone.
  outer->playAnimation();
  EXPECT_TRUE(grandchild->isPlaying());
  outer->stopAnimation();
  // Depth 0 starts the animation's own timeline and none of its children. The stop before it is
  // needed, because the full play had left the plain clip running.
  outer->playAnimation(0);
  EXPECT_FALSE(plain->isPlaying());
}

TEST_F(AnimationTest, AHiddenAnimationIsHiddenAgainAfterPlaying) {
  outer->setVisible(false);
  outer->playAnimation();
  EXPECT_TRUE(outer->visible());
  outer->stopAnimation();
  EXPECT_FALSE(outer->visible());
  // Played a second time, because a reset has to bring back the hidden state just as a stop does.
  outer->playAnimation();
  outer->resetAnimation();
  EXPECT_FALSE(outer->visible());
  EXPECT_FALSE(outer->playing());

  // One that was visible stays so.
  inner->stopAnimation();
  inner->playAnimation();
  inner->stopAnimation();
  EXPECT_TRUE(inner->visible());
  inner->resetAnimation();
  EXPECT_TRUE(inner->visible());
}

TEST_F(AnimationTest, TheDoneMarkOfItsTimelineStopsItAndTellsTheCallbacks) {
  std::vector<std::string> done;
  outer->addCB(Animation::CB_TYPE_DONE, recorder(done));
  // The mark sits on frame 3, so the timeline halts there after two steps. Five steps from frame 1
  // would otherwise have taken it to frame 6.
  outer->addFrameScript(3, [this] { Animation::announceDone(*outer); });
  stage->addChild(outer);
  outer->setVisible(false);
  outer->playAnimation();
  loop.advanceFrames(5);
  EXPECT_EQ(outer->currentFrame(), 3);
  EXPECT_FALSE(outer->playing());
  EXPECT_FALSE(plain->isPlaying());
  EXPECT_TRUE(outer->visible()) << "done keeps it shown";
  EXPECT_EQ(done, std::vector<std::string>{"animation"});
}

TEST_F(AnimationTest, ADoneMarkBubblingFromInsideCanStopOnlyTheOwnTimeline) {
  std::vector<std::string> done;
  outer->addCB(Animation::CB_TYPE_DONE, recorder(done));
  // With this set, a done mark stops the outer timeline and leaves the clips inside it running.
  outer->set_play_children_after_done(true);
  outer->playAnimation();
  // Announced two levels down: the mark passes through the plain clip to reach the outer
  // animation, and its callback runs once.
  Animation::announceDone(*grandchild);
  EXPECT_FALSE(outer->isPlaying());
  EXPECT_TRUE(plain->isPlaying());
  EXPECT_TRUE(grandchild->isPlaying());
  EXPECT_EQ(done.size(), 1u);
}

TEST_F(AnimationTest, InfoMarksReachTheCallbacksWithTheText) {
  std::vector<std::string> infos;
  outer->addCB(Animation::CB_TYPE_INFO, recorder(infos));
  // The callback is registered on the outer animation, not on the clip that announces, so the
  // entry shows that the text came up with the mark.
  Animation::announceInfo(*plain, "curtain up");
  EXPECT_EQ(infos, std::vector<std::string>{"animation,curtain up"});
}

TEST_F(AnimationTest, PlayTimePlaysFromCreationForTheTimeThenResets) {
  std::vector<std::string> ended;
  outer->addCB(Animation::CB_TYPE_PLAY_TIME, recorder(ended));
  // The time is in seconds. Before the creation the request is merely kept, and the play starts
  // with the creation.
  outer->playTime(1);
  EXPECT_FALSE(outer->playing()) << "not before its creation";
  stage->addChild(outer);
  loop.advanceFrames(1);
  ASSERT_TRUE(outer->created());
  EXPECT_TRUE(outer->playing());
  // 29 of the 30 frames make about 967 ms, so the callback must still be silent. The next frame
  // completes the second.
  loop.advanceFrames(29);
  EXPECT_TRUE(ended.empty());
  loop.advanceFrames(1);
  EXPECT_EQ(ended, std::vector<std::string>{"animation"});
  EXPECT_FALSE(outer->playing());
  EXPECT_EQ(outer->currentFrame(), 1);
  EXPECT_EQ(plain->currentFrame(), 1);
  EXPECT_FALSE(plain->isPlaying());
}

TEST_F(AnimationTest, DestructionStopsItUnlessAskedNotTo) {
  stage->addChild(outer);
  // One frame on the stage completes the creation, as the play time test asserts, so the removal
  // below acts on a created animation.
  loop.advanceFrames(1);
  outer->playAnimation();
  stage->removeChild(outer.get());
  EXPECT_FALSE(outer->playing());

  stage->addChild(inner);
  loop.advanceFrames(1);
  // The flag is set before the removal, which then leaves the animation playing although it is off
  // the stage.
  inner->set_stop_at_destroy(false);
  inner->playAnimation();
  stage->removeChild(inner.get());
  EXPECT_TRUE(inner->playing());
}

// An animation with one more callback type of its own, raised on request.
class CueAnimation : public Animation {
 public:
  static constexpr const char* CB_TYPE_CUE = "CB_TYPE_CUE";
  void cue() { cm().call(CB_TYPE_CUE); }

 protected:
  // The type is added once the base has been constructed. A callback manager ignores types it does
  // not know, both when adding and when calling, so without this step cue() would reach nobody.
  void construct() override {
    Animation::construct();
    cm().addTypes({CB_TYPE_CUE});
  }
};

// What a case needs to make the animation run the callbacks of its type.
struct Scene {
  CueAnimation& animation;
  runtime::display::Stage& stage;
  runtime::system::FrameLoop& loop;

  // Does nothing when the animation is already on a stage, so a raise can call it each time it
  // runs. shared_from_this() needs an animation owned by a shared pointer, as Entity::make returns
  // it.
  void show() {
    if (!animation.stage()) {
      stage.addChild(
          std::static_pointer_cast<runtime::display::DisplayObject>(animation.shared_from_this()));
    }
  }
};

// A type and the way to raise it. The test calls raise twice on the same animation, so it must
// work again from the state that its first run left.
struct RemovalCase {
  const char* type;
  std::function<void(Scene&)> raise;
};

class CallBackRemovalTest : public AnimationTest,
                            public ::testing::WithParamInterface<RemovalCase> {
 protected:
  // A function run on the spot, because the timeline scope has to be alive while the animation is
  // made and a plain initializer has no room for it.
  std::shared_ptr<CueAnimation> cued = [] {
    MovieClip::TimelineScope timeline(frames(4), nullptr);
    return entity::Entity::make<CueAnimation>();
  }();
};

TEST_P(CallBackRemovalTest, RemovesTheFunctionGivenOrEveryCallbackOfTheType) {
  const RemovalCase& c = GetParam();
  Scene scene{*cued, *stage, loop};
  std::vector<std::string> calls;
  const Value kept = callback::makeCallBack([&calls] { calls.push_back("kept"); });
  const Value dropped = callback::makeCallBack([&calls] { calls.push_back("dropped"); });
  cued->addCB(c.type, kept);
  cued->addCB(c.type, dropped);
  cued->removeCB(c.type, dropped);
  c.raise(scene);
  EXPECT_EQ(calls, std::vector<std::string>{"kept"});

  // The same raise has just reached a callback, so an empty log now can be put down to the
  // removal. Without a function given, removeCB() drops all that is registered for the type.
  calls.clear();
  cued->removeCB(c.type);
  c.raise(scene);
  EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, CallBackRemovalTest,
    ::testing::Values(
        // Each raise is a new creation: aware again, on the stage, one frame, off the stage.
        RemovalCase{entity::Entity::CB_TYPE_AFTER_CREATE,
                    [](Scene& scene) {
                      scene.animation.setAware(true);
                      scene.show();
                      scene.loop.advanceFrames(1);
                      // A failed assertion leaves this function alone, not the test that called
                      // it, so the removal below would then be skipped and the test would go on.
                      ASSERT_TRUE(scene.animation.created());
                      scene.stage.removeChild(&scene.animation);
                    }},
        RemovalCase{Animation::CB_TYPE_DONE,
                    [](Scene& scene) { Animation::announceDone(scene.animation); }},
        RemovalCase{Animation::CB_TYPE_INFO,
                    [](Scene& scene) { Animation::announceInfo(scene.animation, "bow"); }},
        RemovalCase{Animation::CB_TYPE_PLAY_TIME,
                    [](Scene& scene) {
                      scene.show();
                      // 0.1 s is three frames at 30 per second; eight leave room for the frame
                      // that completes the creation.
                      scene.animation.playTime(0.1);
                      scene.loop.advanceFrames(8);
                    }},
        RemovalCase{CueAnimation::CB_TYPE_CUE, [](Scene& scene) { scene.animation.cue(); }}),
    [](const auto& info) { return std::string(info.param.type).substr(3); });

// Showing a clip does not start it unless the second argument asks for that, while hiding it also
// stops it. Neither needs a stage or a loop.
TEST(AnimationHelpers, ShowAndHideClips) {
  MovieClip clip(frames(3), nullptr);
  Animation::hideAnim(clip);
  EXPECT_FALSE(clip.visible());
  EXPECT_FALSE(clip.isPlaying());
  Animation::showAnim(clip);
  EXPECT_TRUE(clip.visible());
  EXPECT_FALSE(clip.isPlaying());
  Animation::showAnim(clip, true);
  EXPECT_TRUE(clip.isPlaying());
}

}  // namespace
}  // namespace game_engine::animation
