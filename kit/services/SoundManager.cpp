/*
 * Plays sounds given in several forms: a decoded sound, compressed bytes, a sound class, an alias
 * name, an argument list or a list of alternatives. play() resolves one form at a time by calling
 * itself until it holds a decoded sound. One ambient track has its own channel, which muting,
 * pausing and recovering act on, while requests from game entities are queued and played in a pass
 * with cooldowns. initialize() must come first, since playSound() and playAmbient() throw
 * std::logic_error without an instance.
 */
#include "kit/services/SoundManager.h"

#include <algorithm>
#include <random>

#include "kit/services/GuiClass.h"
#include "kit/services/SoundBytes.h"
#include "kit/services/SoundClass.h"
#include "runtime/media/SoundTransform.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/FrameLoop.h"
#include "shell/log/debug.h"

namespace kit::services {

using runtime::media::Sound;
using runtime::value::Object;
using runtime::value::Value;

namespace {

const std::map<std::string, double>& cooldowns() {
  static const std::map<std::string, double> table = {
      {"step", 0.2}, {"attack", 0.2}, {"impact", 0.1}, {"die", 0.1},  {"mumble", 5},
      {"gui", 0.1},  {"fire", 0.3},   {"ice", 0.3},    {"elec", 0.3}, {"speech", 1}};
  return table;
}

void setVolume(const SoundManager::Channel& channel, double volume) {
  // Starts from the current transform, so its other settings survive. The volume is a fraction
  // here, whereas play() takes percent.
  runtime::media::SoundTransform transform = channel->soundTransform();
  transform.volume = volume;
  channel->setSoundTransform(transform);
}

}  // namespace

struct SoundManager::Statics {
  ~Statics() {
    if (ambientChannel) ambientChannel->stop();
  }

  std::shared_ptr<SoundManager> instance;
  Channel ambientChannel;
  Value ambient;
  bool isMute = false;
  std::map<std::string, Value> alias;
  // Weak keys: a binding does not keep its object alive.
  std::map<const Object*, std::pair<std::weak_ptr<const Object>, Value>> mappedGuiInstance;
  std::map<std::string, std::map<std::string, Value>> soundMap;
  std::vector<SoundRequest> soundRequests;
  std::vector<const Value::List*> handled;
  // Keyed by shared pointer, so a list stays alive here and its address cannot pass to another
  // list.
  std::map<std::shared_ptr<Value::List>, double> lastPlayed;
  std::mt19937 random{std::random_device{}()};
};

SoundManager::Statics& SoundManager::statics() {
  return runtime::services::ServicesContext::state<Statics>();
}

void SoundManager::initialize() {
  if (!statics().instance) statics().instance.reset(new SoundManager());
}

std::shared_ptr<SoundManager> SoundManager::instance() { return statics().instance; }

bool SoundManager::isClassOrSound(const Value& value) {
  return value.isText() || value.as<Sound>() || value.as<SoundClass>();
}

bool SoundManager::isArgumentList(const Value::List& list) {
  // {"step", 0, 0, 80} is an argument list: sound, loops, start time, volume. {"step", "die"} is
  // too short and counts as alternatives.
  return list.size() >= 4 && isClassOrSound(list[0]) && list[1].isNumeric() &&
         list[2].isNumeric() && list[3].isNumeric();
}

std::size_t SoundManager::pick(std::size_t count) {
  // count must be above 0, since 0 - 1 wraps to the largest size; both callers test for an empty
  // list first.
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(statics().random);
}

double SoundManager::nowMs() {
  using runtime::system::FrameLoop;
  return FrameLoop::hasCurrent() ? FrameLoop::current().clock().nowMs() : 0;
}

SoundManager::Channel SoundManager::play(const Value& sound, int loops, double startTime,
                                         double volume, bool fadeIn, int channelSpec) {
  if (statics().isMute || sound.isNone()) return nullptr;
  if (sound.isList()) {
    const Value::List& list = *sound.asList();
    // Tested before anything is picked, or a number from the list could be chosen as the sound.
    // The list's own arguments replace the caller's.
    if (isArgumentList(list)) {
      return play(list[0], static_cast<int>(list[1].toInteger()), list[2].toNumber(),
                  list[3].toNumber(), list.size() > 4 && list[4].truthy(),
                  list.size() > 5 ? static_cast<int>(list[5].toInteger()) : -1);
    }
    if (list.empty()) return nullptr;
    // The pick is played with the default arguments, not with the caller's.
    return play(list[pick(list.size())]);
  }
  if (sound.isText()) {
    auto found = statics().alias.find(sound.asText());
    if (found == statics().alias.end()) return nullptr;
    // An alias may name another alias, as this calls play() again; a chain must not lead back to
    // itself.
    return play(found->second, loops, startTime, volume, fadeIn, channelSpec);
  }
  if (auto soundClass = sound.as<SoundClass>()) {
    return play(Value(soundClass->make()), loops, startTime, volume, fadeIn, channelSpec);
  }
  if (auto bytes = sound.as<SoundBytes>()) {
    std::shared_ptr<Sound> decoded;
    try {
      decoded = Sound::fromBytes(bytes->bytes(), bytes->name());
    } catch (const std::exception&) {
      return nullptr;
    }
    return play(Value(decoded), loops, startTime, volume, fadeIn, channelSpec);
  }
  if (auto decoded = sound.as<Sound>()) {
    // Kept in percent for resumeAmbient(), with any fraction cut off; a volume of 50 becomes 0.5
    // in the transform below.
    if (channelSpec == AMBIENT_CHANNEL) currentAmbientVolume_ = static_cast<int>(volume);
    return decoded->play(startTime, loops, runtime::media::SoundTransform{volume / 100});
  }
  return nullptr;
}

SoundManager::Channel SoundManager::playSound(const Value& sound, int loops, double startTime,
                                              double volume, bool fadeIn, int channelSpec) {
  if (!statics().instance) throw std::logic_error("SoundManager is not initialized");
  // A short argument list is completed from the caller's arguments on a copy, so the caller's
  // list and any list of alternatives stay as they are.
  if (sound.isList()) {
    const Value::List& list = *sound.asList();
    // {"step", 2} takes start time, volume, fade-in and channel from the caller and becomes a full
    // argument list. {"step", "die"} fails on the text in second place and goes on as
    // alternatives. A list with only a sound passes too.
    if (!list.empty() && list.size() < 6 && isClassOrSound(list[0]) &&
        std::all_of(list.begin() + 1, list.begin() + std::min<std::size_t>(list.size(), 4),
                    [](const Value& v) { return v.isNumeric(); })) {
      Value::List full = list;
      const Value defaults[] = {Value(), loops, startTime, volume, fadeIn, channelSpec};
      for (std::size_t i = full.size(); i < 6; ++i) full.push_back(defaults[i]);
      return statics().instance->play(Value::list(std::move(full)));
    }
  }
  return statics().instance->play(sound, loops, startTime, volume, fadeIn, channelSpec);
}

void SoundManager::playAmbient(const Value& sound) {
  if (!statics().instance) throw std::logic_error("SoundManager is not initialized");
  Statics& state = statics();
  Value next = sound.isNone() ? state.ambient : sound;
  if (state.ambientChannel) state.ambientChannel->stop();
  state.ambientChannel =
      state.instance->play(next, AMBIENT_LOOPS, 0, AMBIENT_VOLUME, false, AMBIENT_CHANNEL);
  // Remembered even while muted, when play() gives no channel, so that recover() can start it.
  state.ambient = next;
}

void SoundManager::mute() {
  statics().isMute = true;
  // Only the ambient track is silenced at once; other sounds already playing run on, and play()
  // refuses new ones.
  if (statics().ambientChannel) setVolume(statics().ambientChannel, 0);
}

void SoundManager::recover() {
  // The flag has to fall first, or playAmbient() would get no channel from play().
  statics().isMute = false;
  if (statics().ambientChannel) {
    setVolume(statics().ambientChannel, RECOVER_VOLUME);
  } else {
    playAmbient();
  }
}

void SoundManager::pause() {
  if (statics().instance) statics().instance->pauseAmbient();
}

void SoundManager::resume() {
  if (statics().instance) statics().instance->resumeAmbient();
}

void SoundManager::pauseAmbient() {
  if (statics().ambientChannel) statics().ambientChannel->stop();
  // Clearing the channel makes resumeAmbient() start the track again from its beginning; the
  // ambient value still tells which one.
  statics().ambientChannel = nullptr;
}

void SoundManager::resumeAmbient() {
  if (!statics().ambientChannel) playAmbient();
  if (statics().ambientChannel) {
    setVolume(statics().ambientChannel, statics().isMute ? 0 : currentAmbientVolume_ / 100.0);
  }
}

void SoundManager::registSoundAlias(const std::string& name, const Value& sound) {
  statics().alias[name] = sound;
}

void SoundManager::mapGUI(const Value& target, const Value& sound) {
  if (!statics().instance) throw std::logic_error("SoundManager is not initialized");
  statics().instance->mapGui(target, sound);
}

void SoundManager::mapGui(const Value& target, const Value& sound) {
  if (auto gui = target.as<GuiClass>()) {
    // Erasing first moves a rebound class to the end, where it takes precedence. Classes are
    // compared by pointer, so two GuiClass objects with the same name are two bindings.
    std::erase_if(guiMap_, [&](const auto& entry) { return entry.first == gui; });
    guiMap_.emplace_back(gui, sound);
  } else if (target.isObject()) {
    const std::shared_ptr<Object>& object = target.asObject();
    statics().mappedGuiInstance[object.get()] = {object, sound};
  }
}

SoundManager::Channel SoundManager::playClassSound(const Value& gui) {
  if (auto guiClass = gui.as<GuiClass>()) {
    for (const auto& [mapped, sound] : guiMap_) {
      if (mapped == guiClass) return play(sound);
    }
    return nullptr;
  }
  // Goes from the latest binding back: a base class mapped after its subclass also decides the
  // sound of subclass objects.
  for (auto entry = guiMap_.rbegin(); entry != guiMap_.rend(); ++entry) {
    auto mapped = std::static_pointer_cast<const GuiClass>(entry->first);
    if (mapped->isInstance(*gui.asObject())) return play(entry->second);
  }
  return nullptr;
}

void SoundManager::playGuiSound(const Value& guiObject) {
  if (!statics().instance) throw std::logic_error("SoundManager is not initialized");
  if (!guiObject.isObject()) return;
  auto& bound = statics().mappedGuiInstance;
  // Dead objects go before the lookup, since a new object may have got the address of one and
  // would inherit its sound.
  std::erase_if(bound, [](const auto& entry) { return entry.second.first.expired(); });
  auto found = bound.find(guiObject.asObject().get());
  if (found != bound.end()) {
    statics().instance->play(found->second.second);
    return;
  }
  statics().instance->playClassSound(guiObject);
}

void SoundManager::setSound(const std::string& kind, const std::string& type,
                            const Value& alternatives) {
  statics().soundMap[kind][type] = alternatives;
}

void SoundManager::addRequest(SoundRequest request) {
  statics().soundRequests.push_back(std::move(request));
}

double SoundManager::cooldown(const std::string& type) {
  auto found = cooldowns().find(type);
  return found == cooldowns().end() ? 0 : found->second;
}

void SoundManager::playSoundRequests(double) {
  if (!statics().instance) throw std::logic_error("SoundManager is not initialized");
  Statics& state = statics();
  // With the queue taken out, requests added during the pass wait for the next one; nothing of
  // this batch is carried over.
  std::vector<SoundRequest> requests = std::move(state.soundRequests);
  state.soundRequests.clear();
  for (const SoundRequest& request : requests) {
    if (!request.entity || request.entity->distanceToHero() > MAX_REQUEST_DISTANCE) break;
    const std::string kind = request.entity->taxonomy();
    auto table = state.soundMap.find(kind);
    const Value* alternatives = nullptr;
    if (table != state.soundMap.end()) {
      auto entry = table->second.find(request.type);
      if (entry != table->second.end() && entry->second.isList()) alternatives = &entry->second;
    }
    if (!alternatives) {
      shell::log::debug("sound missing : " + kind + "(" + request.type + ")");
      break;
    }
    const std::shared_ptr<Value::List>& list = alternatives->asList();
    // Compares the list object, not its contents: one list sounds at most once per pass, even if
    // several entities ask for it.
    if (std::find(state.handled.begin(), state.handled.end(), list.get()) != state.handled.end()) {
      break;
    }
    state.handled.push_back(list.get());
    double now = nowMs();
    double last = state.lastPlayed.contains(list) ? state.lastPlayed[list] : 0;
    // With "step" last played at 1000 ms, 1150 is refused (150 < 200) and 1200 passes. A list not
    // yet played counts from 0. The empty test protects pick().
    if (now - last < cooldown(request.type) * 1000 || list->empty()) continue;
    const Value& chosen = (*list)[pick(list->size())];
    if (chosen.isList() && isArgumentList(*chosen.asList())) {
      const Value::List& args = *chosen.asList();
      // Requests play at half the list's volume, so 80 becomes 40; its fade-in and channel are not
      // used.
      state.instance->play(args[0], static_cast<int>(args[1].toInteger()), args[2].toNumber(),
                           args[3].toNumber() / 2);
    } else {
      state.instance->play(chosen, 0, 0, 50);
    }
    state.lastPlayed[list] = now;
  }
  state.handled.clear();
}

bool SoundManager::isMute() { return statics().isMute; }

const SoundManager::Channel& SoundManager::ambientChannel() { return statics().ambientChannel; }

void SoundManager::loadAssets(const std::map<std::string, std::vector<std::uint8_t>>& soundAssets) {
  for (const auto& [name, bytes] : soundAssets) {
    try {
      assets_[name] = Sound::fromBytes(bytes, name);
    } catch (const std::exception&) {
      // Undecodable data also removes an earlier sound of that name; the other assets still load.
      assets_.erase(name);
    }
  }
}

void SoundManager::setChannelMap(std::vector<std::string> channelMap) {
  channelMap_ = std::move(channelMap);
}

void SoundManager::mapChannel(int channel, const std::string& assetName) {
  if (channel < 0) return;
  // Growing leaves empty names in the gap: channel 5 on a map of 2 gives 6 entries, with 2 to 4
  // empty.
  if (static_cast<std::size_t>(channel) >= channelMap_.size()) channelMap_.resize(channel + 1);
  channelMap_[channel] = assetName;
}

std::shared_ptr<Sound> SoundManager::getSound(int channel) const {
  if (channel < 0 || static_cast<std::size_t>(channel) >= channelMap_.size()) return nullptr;
  // Names are looked up at each call, so the map may be set before the assets are loaded.
  auto found = assets_.find(channelMap_[channel]);
  return found == assets_.end() ? nullptr : found->second;
}

SoundManager::Channel SoundManager::playChannel(int channel) {
  return play(Value(getSound(channel)));
}

void SoundManager::clear() {
  // Aliases, GUI bindings and the table of request sounds are kept.
  assets_.clear();
  channelMap_.clear();
}

}  // namespace kit::services
