#pragma once

#include <memory>
#include <string>

#include "runtime/media/SoundData.h"
#include "runtime/media/SoundTransform.h"

namespace runtime::media {

// Where voices sound. The engine keeps the logical state (positions, completion on the clock);
// a backend only makes them audible, or records them. Every call carries the clock time.
class AudioBackend {
 public:
  struct Voice {
    int id = 0;
    std::string sound;
    std::shared_ptr<const SoundData> data;
    double startMs = 0;  // where each play begins in the sound
    int plays = 1;       // how many times it plays from startMs to the end
    SoundTransform mix;  // the channel's transform under the global one
  };

  virtual ~AudioBackend() = default;

  // A short name for logs: "sdl", "silent", "recording".
  virtual std::string name() const = 0;
  virtual void start(const Voice& voice, double nowMs) = 0;
  virtual void setMix(int voice, const SoundTransform& mix, double nowMs) = 0;
  // Stopped before its end.
  virtual void stop(int voice, double nowMs) = 0;
  // Reached its end on the clock.
  virtual void finish(int voice, double nowMs) = 0;
  // Ends at `endMs` on the clock, before the plays it started with are through; finish() follows
  // then. Only a backend that sounds through a device has anything to cut short.
  virtual void endAt(int /*voice*/, double /*endMs*/, double /*nowMs*/) {}
  // Holds every voice still while the app is suspended (its clock stands still too) and lets
  // them go on; only a backend that sounds through a device has anything to hold.
  virtual void setPaused(bool /*paused*/) {}
};

}  // namespace runtime::media
