#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/services/SoundRequest.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/value/Value.h"

namespace kit::services {

// The kit's sounds: one looping ambient sound, one-shot sounds, sounds bound to user-interface
// objects or classes, and entity requests with a cooldown per event type. Static operations in
// front of one instance, which initialize() makes; pause() and resume() are safe without it.
//
// A sound source is a Value holding a media::Sound, a SoundClass, a text (an alias),
// SoundBytes or a list. A list whose first element is a sound, a class or a text and whose
// second to fourth elements are numbers is an argument list (sound, loops, start time, volume,
// fade-in, channel); any other list is a set of alternatives, one picked at random per play.
class SoundManager {
 public:
  using Value = runtime::value::Value;
  using Channel = std::shared_ptr<runtime::media::SoundChannel>;

  static constexpr int AMBIENT_CHANNEL = 0;
  static constexpr int AMBIENT_LOOPS = 2147483647;
  static constexpr int AMBIENT_VOLUME = 40;
  static constexpr double RECOVER_VOLUME = 0.75;
  static constexpr double MAX_REQUEST_DISTANCE = 1000;

  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  static void initialize();
  static std::shared_ptr<SoundManager> instance();

  static Channel playSound(const Value& sound, int loops = 0, double startTime = 0,
                           double volume = 50, bool fadeIn = false, int channelSpec = -1);
  // Without a sound, the last ambient sound again.
  static void playAmbient(const Value& sound = {});
  static void mute();
  static void recover();
  static void pause();
  static void resume();

  static void registSoundAlias(const std::string& name, const Value& sound);
  // A GuiClass target binds the class, any other object that single object.
  static void mapGUI(const Value& target, const Value& sound);
  static void playGuiSound(const Value& guiObject);

  static void setSound(const std::string& kind, const std::string& type, const Value& alternatives);
  static void addRequest(SoundRequest request);
  static void playSoundRequests(double delta = 0);
  // The cooldown of an event type in seconds; 0 for types without one.
  static double cooldown(const std::string& type);

  static bool isMute();
  static const Channel& ambientChannel();

  Channel play(const Value& sound, int loops = 0, double startTime = 0, double volume = 50,
               bool fadeIn = false, int channelSpec = -1);
  void pauseAmbient();
  void resumeAmbient();
  void mapGui(const Value& target, const Value& sound);
  // Decodes each entry; an entry that does not decode is left out.
  void loadAssets(const std::map<std::string, std::vector<std::uint8_t>>& soundAssets);
  // Channel numbers to asset names.
  void setChannelMap(std::vector<std::string> channelMap);
  void mapChannel(int channel, const std::string& assetName);
  std::shared_ptr<runtime::media::Sound> getSound(int channel) const;
  Channel playChannel(int channel);
  void clear();

  int currentAmbientVolume() const { return currentAmbientVolume_; }

 private:
  struct Statics;

  SoundManager() = default;
  static Statics& statics();
  static bool isArgumentList(const runtime::value::Value::List& list);
  static bool isClassOrSound(const Value& value);
  static double nowMs();
  static std::size_t pick(std::size_t count);
  Channel playClassSound(const Value& gui);

  int currentAmbientVolume_ = 50;
  std::map<std::string, std::shared_ptr<runtime::media::Sound>> assets_;
  std::vector<std::string> channelMap_;
  std::vector<std::pair<std::shared_ptr<const runtime::value::Object>, Value>> guiMap_;
};

}  // namespace kit::services
