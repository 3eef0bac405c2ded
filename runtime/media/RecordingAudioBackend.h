#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/media/AudioBackend.h"

namespace runtime::media {

// Records every voice event with its clock time, for tests and for the record of a headless run.
class RecordingAudioBackend : public AudioBackend {
 public:
  enum class Action { PLAY, VOLUME, STOP, COMPLETE };

  struct Entry {
    double timeMs = 0;
    Action action = Action::PLAY;
    int voice = 0;
    std::string sound;
    double volume = 1;
    double pan = 0;
    double startMs = 0;  // PLAY only
    int plays = 1;       // PLAY only
  };

  std::string name() const override { return "recording"; }
  void start(const Voice& voice, double nowMs) override;
  void setMix(int voice, const SoundTransform& mix, double nowMs) override;
  void stop(int voice, double nowMs) override;
  void finish(int voice, double nowMs) override;

  const std::vector<Entry>& entries() const { return entries_; }
  // The entries of one action, in order.
  std::vector<Entry> entries(Action action) const;
  // Names of the sounds sounding now, in the order they started.
  std::vector<std::string> playing() const;
  void clear() { entries_.clear(); }
  // One line per entry: "1000 play bgSnd voice=1 volume=1 pan=0 start=0 plays=1".
  std::string toText() const;

 private:
  static const char* actionName(Action action);
  struct Sounding {
    std::string sound;
    SoundTransform mix;
  };

  void end(int voice, Action action, double nowMs);

  std::vector<Entry> entries_;
  std::map<int, Sounding> sounding_;
};

}  // namespace runtime::media
