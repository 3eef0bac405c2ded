#pragma once

#include <memory>
#include <string>

namespace runtime::media {
class SoundChannel;
}  // namespace runtime::media

namespace game {

class GameRoot;

// Plumerina's spoken lines, library sounds named after their line ("voStory1"). One line
// speaks at a time: a new one stops the one speaking. Nothing is heard while the mute button
// silences the game, with the app's `voice` setting off, or when the game's texts are in a
// language the lines are not recorded in.
class Voice {
 public:
  explicit Voice(GameRoot& root);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Whether lines are heard at all in this run: the setting is on and the texts are English.
  static bool enabled();

  // The line whose text has just appeared: it becomes the line shown, and speaks.
  void say(const std::string& line);
  // The line shown speaks again from its start (the bubble's speaker button).
  void repeat();
  // Stops speaking; no line is shown any more.
  void hush();
  const std::string& line() const { return line_; }

 private:
  void speak();

  GameRoot& root_;
  std::string line_;
  std::shared_ptr<runtime::media::SoundChannel> channel_;
};

}  // namespace game
