/*
 * Checks SoundManager by what it makes the audio engine do: the engine is wired to a recording
 * backend, and the tests read back the name, volume, number of plays and start position of what
 * was played. Time comes from a manual clock, so cooldowns are tested to the millisecond. A
 * typical test calls initialize, registers sounds, and then plays them directly, by GUI object or
 * class, or through requests that playSoundRequests works off as a batch.
 */
#include <gtest/gtest.h>

#include "kit/services/GuiClass.h"
#include "kit/services/SoundClass.h"
#include "kit/services/SoundManager.h"
#include "resources/Console.h"
#include "runtime/media/AudioEngine.h"
#include "runtime/media/RecordingAudioBackend.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Clock.h"
#include "runtime/system/FrameLoop.h"

namespace kit::services {
namespace {

using runtime::media::RecordingAudioBackend;
using runtime::media::Sound;
using runtime::media::SoundData;
using runtime::value::Value;
using Action = RecordingAudioBackend::Action;

// The samples are all zero, since nothing is listened to. The name matters: the backend records
// it, and the tests tell sounds apart by it.
std::shared_ptr<Sound> sound(const std::string& name) {
  return std::make_shared<Sound>(
      std::make_shared<const SoundData>(1000, 1, std::vector<std::int16_t>(1000)), name);
}

// Declaration order counts here: the loop is built on the clock and the engine on the recording
// backend, so each must follow what it uses.
class SoundManagerTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    loop.makeCurrent();
    // Engine time is the manual clock's time and moves just when a test advances it.
    engine->setTimeSource([this] { return clock.nowMs(); });
    runtime::media::AudioEngine::setCurrent(engine);
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
  }
  void TearDown() override {
    // The engine's time source and the console sink both capture the fixture, so they are detached
    // before its members are destroyed.
    runtime::media::AudioEngine::setCurrent(nullptr);
    resources::Console::setSink(nullptr);
  }

  // Reads the recording anew on each call, so a result reflects what was played up to that moment
  // and since the last clear.
  std::vector<RecordingAudioBackend::Entry> plays() const {
    return recording->entries(Action::PLAY);
  }

  runtime::system::Clock clock{runtime::system::Clock::Kind::MANUAL};
  runtime::system::FrameLoop loop{clock};
  std::shared_ptr<RecordingAudioBackend> recording = std::make_shared<RecordingAudioBackend>();
  std::shared_ptr<runtime::media::AudioEngine> engine =
      std::make_shared<runtime::media::AudioEngine>(recording);
  std::vector<std::string> console;
};

// A sound source with a fixed kind and distance. The kind is what setSound's first argument is
// matched against, and the distance decides whether a request is heard.
class Monster : public SoundEntity {
 public:
  Monster(std::string kind, double distance) : kind_(std::move(kind)), distance_(distance) {}
  double distanceToHero() const override { return distance_; }
  std::string taxonomy() const override { return kind_; }

 private:
  std::string kind_;
  double distance_;
};

// Before initialize, pause and resume are harmless, but playing is a programming error and throws.
TEST_F(SoundManagerTest, WithoutInstancePauseAndResumeDoNothingAndPlayingFails) {
  SoundManager::pause();
  SoundManager::resume();
  EXPECT_TRUE(recording->entries().empty());
  EXPECT_THROW(SoundManager::playSound(Value(sound("a"))), std::logic_error);
}

TEST_F(SoundManagerTest, AmbientPausesAndResumesFromTheStartAtItsVolume) {
  SoundManager::initialize();
  SoundManager::playAmbient(Value(sound("bg")));
  ASSERT_EQ(plays().size(), 1u);
  // Volumes are given in percent and reach the engine as a fraction: the ambient's 40 becomes 0.4.
  EXPECT_DOUBLE_EQ(plays()[0].volume, 0.4);
  EXPECT_EQ(plays()[0].plays, SoundManager::AMBIENT_LOOPS);
  EXPECT_EQ(SoundManager::instance()->currentAmbientVolume(), 40);

  SoundManager::pause();
  // Pausing stops the channel and lets it go, so resume has to start a new play. That is why a
  // second play is recorded, from 0 ms and with the remembered volume.
  EXPECT_FALSE(SoundManager::ambientChannel());
  EXPECT_EQ(recording->entries(Action::STOP).size(), 1u);
  SoundManager::resume();
  ASSERT_EQ(plays().size(), 2u);
  EXPECT_EQ(plays()[1].sound, "bg");
  EXPECT_DOUBLE_EQ(plays()[1].startMs, 0);
  EXPECT_DOUBLE_EQ(SoundManager::ambientChannel()->soundTransform().volume, 0.4);

  // Recover on a playing ambient uses its own level, not the remembered one.
  SoundManager::recover();
  EXPECT_DOUBLE_EQ(SoundManager::ambientChannel()->soundTransform().volume, 0.75);
}

// Mute silences the running ambient without stopping it. Once pause has dropped the channel,
// resume starts nothing while muted, and playSound returns null. Recover then starts the ambient
// itself at its remembered 0.4, unlike the 0.75 it sets on one that is still playing.
TEST_F(SoundManagerTest, NoAmbientWhileMutedRecoverStartsItAgain) {
  SoundManager::initialize();
  SoundManager::playAmbient(Value(sound("bg")));
  SoundManager::mute();
  EXPECT_DOUBLE_EQ(SoundManager::ambientChannel()->soundTransform().volume, 0);
  SoundManager::pause();
  SoundManager::resume();
  EXPECT_FALSE(SoundManager::ambientChannel());
  EXPECT_EQ(plays().size(), 1u);
  EXPECT_FALSE(SoundManager::playSound(Value(sound("clk"))));
  SoundManager::recover();
  ASSERT_TRUE(SoundManager::ambientChannel());
  EXPECT_EQ(plays().size(), 2u);
  EXPECT_DOUBLE_EQ(plays()[1].volume, 0.4);
}

TEST_F(SoundManagerTest, SpecificationForms) {
  SoundManager::initialize();
  int made = 0;
  // The class makes its sound when asked, and the counter shows how often that happened.
  auto soundClass = std::make_shared<SoundClass>("Clk", [&made] {
    ++made;
    return sound("made");
  });
  SoundManager::registSoundAlias("click", Value(sound("aliased")));
  struct Case {
    Value sound;
    std::string played;
    double volume;
    int plays;
  };
  // A bare sound, alias or class gets the defaults of 0.5 and one play. In a full argument list
  // the second entry is the number of plays and the fourth the volume in percent: 3 and 80 give
  // three plays at 0.8.
  const Case cases[] = {
      {Value(sound("plain")), "plain", 0.5, 1},
      {Value("click"), "aliased", 0.5, 1},
      {Value(soundClass), "made", 0.5, 1},
      {Value::list({Value(sound("args")), 3, 0, 80}), "args", 0.8, 3},
      {Value::list({Value("click"), 2, 0, 20}), "aliased", 0.2, 2},
      // A short argument list is completed from the call's arguments.
      {Value::list({Value(sound("short")), 4}), "short", 0.5, 4},
  };
  for (const Case& c : cases) {
    // Clearing first makes entry 0 the play of this case.
    recording->clear();
    SoundManager::playSound(c.sound);
    ASSERT_EQ(plays().size(), 1u) << c.played;
    EXPECT_EQ(plays()[0].sound, c.played);
    EXPECT_DOUBLE_EQ(plays()[0].volume, c.volume) << c.played;
    EXPECT_EQ(plays()[0].plays, c.plays) << c.played;
  }
  EXPECT_EQ(made, 1);

  recording->clear();
  // An unknown alias and a value that is no sound both return null without throwing.
  EXPECT_FALSE(SoundManager::playSound(Value("unknown")));
  EXPECT_FALSE(SoundManager::playSound(Value(42)));
  EXPECT_TRUE(plays().empty());

  // Alternatives: one of them, and the caller's list is left as it was.
  Value alternatives = Value::list({Value(sound("a")), Value(sound("b"))});
  for (int i = 0; i < 8; ++i) SoundManager::playSound(alternatives);
  EXPECT_EQ(alternatives.asList()->size(), 2u);
  for (const auto& entry : plays()) EXPECT_TRUE(entry.sound == "a" || entry.sound == "b");
  EXPECT_EQ(plays().size(), 8u);
}

class Button : public runtime::value::Object {};
class RoundButton : public Button {};

// A binding to the object itself wins over its class. The unbound button matches both mapped
// classes and takes the one mapped later, Button; a bare Object matches just the generic one.
// Passing a class in place of an object plays that class's sound.
TEST_F(SoundManagerTest, GuiSoundsByObjectThenByLatestMappedClass) {
  SoundManager::initialize();
  auto objects = GuiClass::of<runtime::value::Object>("Object");
  auto buttons = GuiClass::of<Button>("Button");
  SoundManager::mapGUI(Value(objects), Value(sound("generic")));
  SoundManager::mapGUI(Value(buttons), Value(sound("button")));
  auto special = std::make_shared<RoundButton>();
  auto plain = std::make_shared<RoundButton>();
  SoundManager::mapGUI(Value(special), Value(sound("special")));

  SoundManager::playGuiSound(Value(special));
  SoundManager::playGuiSound(Value(plain));
  SoundManager::playGuiSound(Value(std::make_shared<runtime::value::Object>()));
  SoundManager::playGuiSound(Value(objects));
  ASSERT_EQ(plays().size(), 4u);
  EXPECT_EQ(plays()[0].sound, "special");
  EXPECT_EQ(plays()[1].sound, "button");
  EXPECT_EQ(plays()[2].sound, "generic");
  EXPECT_EQ(plays()[3].sound, "generic");

  // The binding does not keep its object alive.
  std::weak_ptr<RoundButton> gone = special;
  special.reset();
  EXPECT_TRUE(gone.expired());
}

TEST_F(SoundManagerTest, RequestBatchRules) {
  SoundManager::initialize();
  SoundManager::setSound("orc", "step", Value::list({Value(sound("step"))}));
  SoundManager::setSound("orc", "mumble", Value::list({Value(sound("mumble"))}));
  SoundManager::setSound("orc", "die", Value::list({Value::list({Value(sound("die")), 0, 0, 80})}));
  auto orc = std::make_shared<Monster>("orc", 10);
  auto far = std::make_shared<Monster>("orc", 1001);
  auto elf = std::make_shared<Monster>("elf", 10);
  // Moves past the 5 s that a mumble must wait from the start of the run, so that the first mumble
  // below can play.
  clock.advanceMs(6000);

  // The same list twice ends the batch; what follows it is dropped.
  SoundManager::addRequest({orc, "step"});
  SoundManager::addRequest({orc, "step"});
  SoundManager::addRequest({orc, "mumble"});
  SoundManager::playSoundRequests(0);
  ASSERT_EQ(plays().size(), 1u);
  EXPECT_EQ(plays()[0].sound, "step");
  EXPECT_DOUBLE_EQ(plays()[0].volume, 0.5);

  // A mumble within its 5 s cooldown is skipped and the batch goes on; an argument-list
  // alternative plays at half its own volume.
  recording->clear();
  SoundManager::playSoundRequests(0);  // the dropped requests are not kept
  EXPECT_TRUE(plays().empty());
  SoundManager::addRequest({orc, "mumble"});
  SoundManager::playSoundRequests(0);
  // The mumble played at 6000 ms. At 7000 ms just one second has passed, so it is skipped, while
  // the request after it still plays.
  clock.advanceMs(1000);
  SoundManager::addRequest({orc, "mumble"});
  SoundManager::addRequest({orc, "die"});
  SoundManager::playSoundRequests(0);
  ASSERT_EQ(plays().size(), 2u);
  EXPECT_EQ(plays()[0].sound, "mumble");
  EXPECT_EQ(plays()[1].sound, "die");
  // 80 percent is 0.8, and half of that is 0.4.
  EXPECT_DOUBLE_EQ(plays()[1].volume, 0.4);

  // Too far away, or an unknown kind: the batch ends there.
  recording->clear();
  clock.advanceMs(1000);
  // In both batches a step from the near orc follows the failing request, and its silence proves
  // that the batch was cut off and not just one request skipped.
  SoundManager::addRequest({far, "step"});
  SoundManager::addRequest({orc, "step"});
  SoundManager::playSoundRequests(0);
  SoundManager::addRequest({elf, "step"});
  SoundManager::addRequest({orc, "step"});
  SoundManager::playSoundRequests(0);
  EXPECT_TRUE(plays().empty());
  // One line for the whole test: the unknown kind is reported, the distant monster is not.
  ASSERT_EQ(console.size(), 1u);
  EXPECT_EQ(console[0], "sound missing : elf(step)");
}

TEST_F(SoundManagerTest, RequestsWaitForTheCooldownFromTheStartOfTheRun) {
  SoundManager::initialize();
  SoundManager::setSound("orc", "mumble", Value::list({Value(sound("mumble"))}));
  auto orc = std::make_shared<Monster>("orc", 0);
  clock.advanceMs(4999);
  SoundManager::addRequest({orc, "mumble"});
  SoundManager::playSoundRequests(0);
  EXPECT_TRUE(plays().empty());
  clock.advanceMs(1);
  // The request has to be added again, as the skipped one is not kept. The failed try did not
  // restart the wait either: 4999 ms is too early and 5000 ms is enough.
  SoundManager::addRequest({orc, "mumble"});
  SoundManager::playSoundRequests(0);
  EXPECT_EQ(plays().size(), 1u);
}

// Bytes that give no sound, a channel mapped to them and a channel never mapped all answer null
// instead of throwing.
TEST_F(SoundManagerTest, ChannelTableOfAssets) {
  SoundManager::initialize();
  auto manager = SoundManager::instance();
  manager->loadAssets({{"broken", {1, 2, 3}}});
  EXPECT_FALSE(manager->getSound(0));
  manager->mapChannel(2, "broken");
  EXPECT_FALSE(manager->getSound(2));
  EXPECT_FALSE(manager->getSound(3));
  EXPECT_FALSE(manager->playChannel(2));
}

}  // namespace
}  // namespace kit::services
