/*
 * Plays the current line through one channel. say() and repeat() both end in speak(), while hush()
 * also forgets the line, so a later repeat() stays silent.
 */
#include "game/Voice.h"

#include "game/GameRoot.h"
#include "game/GameTexts.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "shell/settings/GameInfo.h"

namespace game {

Voice::Voice(GameRoot& root) : root_(root) {}

Voice::~Voice() = default;

bool Voice::enabled() {
  return shell::settings::GameInfo::host().voice != "0" &&
         GameTexts::language() == GameTexts::ENGLISH;
}

void Voice::say(const std::string& line) {
  line_ = line;
  speak();
}

void Voice::repeat() { speak(); }

void Voice::hush() {
  line_.clear();
  if (channel_) channel_->stop();
  channel_.reset();
}

void Voice::speak() {
  // Stopped before the checks, so a new line ends the old one even when muted; line_ stays set,
  // and repeat() can speak it once sound is back.
  if (channel_) channel_->stop();
  channel_.reset();
  if (line_.empty() || root_.state().soundPaused || !enabled()) return;
  if (const auto sound = root_.librarySound(line_)) channel_ = sound->play();
}

}  // namespace game
