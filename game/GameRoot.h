#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/GlowFilter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/Lifetime.h"
#include "runtime/events/Listener.h"
#include "runtime/media/SoundTransform.h"

namespace runtime::media {
class Sound;
class SoundChannel;
}  // namespace runtime::media

namespace game {

class Screen;
class LevelSelectScreen;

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

  // The curtain covers the screen at y = 300 and lies above it at -300.
  static constexpr double CURTAIN_DOWN = 300;
  static constexpr double CURTAIN_UP = -300;
  static constexpr double CURTAIN_SECONDS = 0.5;
  static constexpr double CURTAIN_DELAY_SECONDS = 0.75;
  static constexpr double MUSIC_VOLUME = 0.3;
  // Endless in practice: the largest 32-bit signed count.
  static constexpr int MUSIC_LOOPS = 2147483647;
  static constexpr std::size_t CHOICE_SLOTS = 17;
  // The makeup choice record as every title entry sets it.
  static constexpr std::array<int, CHOICE_SLOTS> CHOICE_DEFAULTS = {1, 1, 1, 1, 9, 11, 9, 9, 6,
                                                                    6, 6, 1, 1, 5, 9,  9, 9};

  GameRoot();
  ~GameRoot() override;

  // The GameRoot an object of the content reaches as its root, or null.
  static GameRoot* of(const runtime::display::DisplayObject& object);

  // Lowers the curtain; once it is down, Levelupfun1.
  void Levelupfun();
  // Changes screen by the transition table.
  void Levelupfun1();
  // Raises the curtain after its delay; once it is up, lisaddevtfun.
  void tweedsfun();
  // Enables the controls of the screen shown.
  void lisaddevtfun();
  // Plays the library sound of that name once, unless muted.
  void clpSound(const std::string& name);
  void muteSound(runtime::events::Event& event);
  // Toggles the sound by the frame the mute button shows.
  void muteFunction();
  // Starts the music.
  void hgihjkgh();
  // The mute button starts listening for presses.
  void stnfun();
  // Called by the current level's lock at the end of its opening.
  void lsdfghun();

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

  // Game state; see the screens for who reads what.
  int level = 1;
  bool pauseSound = false;
  std::shared_ptr<runtime::media::Sound> bgSndObj;
  std::shared_ptr<runtime::media::SoundChannel> bgChannel;
  runtime::media::SoundTransform bgTransform;
  int sno = 0;
  runtime::display::GlowFilter glw;
  std::array<int, CHOICE_SLOTS> bunacedsarr = CHOICE_DEFAULTS;
  // The held brush and its mark (1 held, 0 none).
  std::shared_ptr<runtime::display::MovieClip> dummc;
  int dummcId = 0;
  bool g1 = false;
  int numcount = 0, numcount1 = 0, numcount2 = 0, numcount3 = 0, numcount4 = 0, numcount5 = 0,
      numcount6 = 0, numcount7 = 0, numcount8 = 0;
  std::vector<double> obj1xArr, obj1yArr, obj2xArr, obj2yArr, obj3xArr, obj3yArr, obj4xArr,
      obj4yArr, obj5xArr, obj5yArr;
  std::vector<int> dreArr;

 private:
  void addedToStage(runtime::events::Event& event);
  std::shared_ptr<runtime::display::DisplayObject> descendant(
      std::initializer_list<std::string_view> path) const;
  // Plays the music from its beginning; the channel it replaces stops first.
  void startMusic();

  runtime::events::ListenerRef addedListener_;
  runtime::events::ListenerRef muteListener_;
  std::array<std::unique_ptr<Screen>, FRAMES + 1> screens_;
  LevelSelectScreen* levelSelect_ = nullptr;
  runtime::events::Lifetime lifetime_;
};

}  // namespace game
