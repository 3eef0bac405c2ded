#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameState.h"
#include "game/Progress.h"
#include "game/Voice.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/Lifetime.h"
#include "runtime/events/Listener.h"
#include "runtime/media/SoundTransform.h"

namespace runtime::media {
class Sound;
class SoundChannel;
}  // namespace runtime::media

namespace game {

class Gallery;
class Screen;
class LevelSelectScreen;
class GameTexts;

// The game content's root clip: eight frames, frame 1 passing straight on to the seven screens.
// It holds the game's state, the curtain that covers every change of screen, the music and the
// mute button, and hands each frame's entry and enabling to that frame's Screen.
class GameRoot : public runtime::display::MovieClip {
 public:
  static constexpr int TITLE = 2;
  static constexpr int STORY = 3;
  static constexpr int LEVEL_SELECT = 4;
  static constexpr int MAKEUP = 5;
  static constexpr int DRESSUP = 6;
  static constexpr int TRANSITION = 7;
  static constexpr int FINALE = 8;
  static constexpr int FRAMES = 8;

  // The curtain covers the screen at y = 300 and lies above it at -1200, on a screen of any
  // shape from 19.5:9 to 9:16.
  static constexpr double CURTAIN_DOWN = 300;
  static constexpr double CURTAIN_UP = -1200;
  static constexpr double CURTAIN_SECONDS = 0.5;
  static constexpr double CURTAIN_DELAY_SECONDS = 0.75;
  static constexpr double MUSIC_VOLUME = 0.3;
  // Endless in practice: the largest 32-bit signed count.
  static constexpr int MUSIC_LOOPS = 2147483647;

  GameRoot();
  ~GameRoot() override;

  // The GameRoot an object of the content reaches as its root, or null.
  static GameRoot* of(const runtime::display::DisplayObject& object);

  // The state of the play; see the screens for who reads what.
  GameState& state() { return state_; }
  const GameState& state() const { return state_; }
  // Plumerina's spoken lines.
  Voice& voice() { return voice_; }
  // The levels finished in any play.
  Progress& progress() { return progress_; }

  // Lowers the curtain; once it is down, changeScreen.
  void lowerCurtain();  // Levelupfun
  // Changes screen by the transition table.
  void changeScreen();  // Levelupfun1
  // Raises the curtain after its delay; once it is up, enableScreen.
  void raiseCurtain();  // tweedsfun
  // Enables the controls of the screen shown.
  void enableScreen();  // lisaddevtfun
  // Plays the library sound of that name once, unless muted.
  void clpSound(const std::string& name);
  // Toggles the sound by the frame the mute button shows.
  void muteFunction();
  // The music, the library sound "bgSnd" at MUSIC_VOLUME, as every title entry loads it.
  void loadMusic();
  const std::shared_ptr<runtime::media::Sound>& music() const { return music_; }
  // Plays the music from its beginning; the channel it replaces stops first.
  void startMusic();  // hgihjkgh
  // The mute button starts listening for presses.
  void listenToMuteButton();  // stnfun
  // Called by the current level's lock at the end of its opening.
  void levelUnlocked();  // lsdfghun

  // The descendant reached by instance names from this clip, as T; null when one is missing.
  template <class T = runtime::display::MovieClip>
  std::shared_ptr<T> named(std::initializer_list<std::string_view> path) const {
    return std::dynamic_pointer_cast<T>(descendant(path));
  }
  std::shared_ptr<runtime::display::MovieClip> curtain() const { return named({"leveluppans"}); }
  std::shared_ptr<runtime::display::MovieClip> muteButton() const { return named({"mute_btn"}); }
  // A new instance of a library sound or display symbol of the content.
  std::shared_ptr<runtime::media::Sound> librarySound(const std::string& name) const;
  std::shared_ptr<runtime::display::DisplayObject> create(const std::string& name) const;
  // Runs `call` `ms` from now while this root lives.
  void later(double ms, std::function<void()> call);
  std::weak_ptr<GameRoot> self();
  // The gallery of saved looks that the title and the finale open.
  Gallery& gallery() { return *gallery_; }

 private:
  void addedToStage(runtime::events::Event& event);
  void mutePressed(runtime::events::Event& event);  // muteSound
  // Puts the texts of what the timeline or a screen has just added into the game's language.
  void childAdded(runtime::events::Event& event);
  std::shared_ptr<runtime::display::DisplayObject> descendant(
      std::initializer_list<std::string_view> path) const;

  GameState state_;
  Voice voice_{*this};
  Progress progress_;
  std::unique_ptr<GameTexts> texts_;
  std::shared_ptr<runtime::media::Sound> music_;                // bgSndObj
  std::shared_ptr<runtime::media::SoundChannel> musicChannel_;  // bgChannel
  runtime::media::SoundTransform musicTransform_;               // bgTransform

  runtime::events::ListenerRef addedListener_;
  runtime::events::ListenerRef muteListener_;
  runtime::events::ListenerRef childAddedListener_;
  std::array<std::unique_ptr<Screen>, FRAMES + 1> screens_;
  LevelSelectScreen* levelSelect_ = nullptr;
  std::unique_ptr<Gallery> gallery_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace game
