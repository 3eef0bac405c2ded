#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "game/Gallery.h"
#include "game/Screen.h"
#include "runtime/system/SaveFile.h"

namespace runtime::display {
class DisplayObject;
class MovieClip;
}  // namespace runtime::display

namespace game {

// Frame 8: the finale. The doll is dressed from the dress-up record and made up from the makeup
// records; save stores a picture of the screen without its controls through the save-file
// facility (as often as it is clicked), replay leads back to the title. As the curtain rises
// the doll curtsies under falling petals to a chime, all over before the controls wake.
class FinaleScreen : public Screen {
 public:
  static constexpr const char* FILE_NAME = "plumerina.jpg";
  // Left out of the picture.
  static constexpr std::array<std::string_view, 7> HIDDEN = {
      "replay", "saveBtn", "more_btn", "mute_btn", "facbtn", "sbubble", Gallery::BUTTON};
  // The petals' clip plays once and rests on its last frame, which shows nothing, before save
  // can be clicked: the celebration is never in the picture.
  static constexpr const char* CELEBRATION = "celebration";
  static constexpr const char* CHIME = "fnChime";
  static constexpr const char* LINE = "voFinale";
  // The chime sounds as the curtain starts to rise (0.75 s at 60 frames a second).
  static constexpr int CHIME_FRAME = 46;
  // The curtsy: down and a little squashed, then back, from 0.8 s to 1.22 s after the entry.
  static constexpr double CURTSY_DELAY_SECONDS = 0.8;
  static constexpr double CURTSY_DOWN_SECONDS = 0.2;
  static constexpr double CURTSY_UP_SECONDS = 0.22;
  static constexpr double CURTSY_DEPTH = 12;
  static constexpr double CURTSY_SQUASH = 0.96;

  explicit FinaleScreen(GameRoot& root);

  void enter() override;
  void enable() override;

  // The last save request; its outcome is not shown to the player.
  const runtime::system::SaveFile::Result& file() const { return file_; }

 private:
  // Save clicked: hides the controls, hands the picture to the save-file facility and shows
  // the controls again, whatever became of the picture.
  void saveImage(runtime::events::Event& event);
  // Replay pressed: the curtain falls, every sound stops and the title follows.
  void replayPressed(runtime::events::Event& event);  // addContrlsasdf
  void celebrate();

  runtime::events::ListenerRef saveListener_;
  runtime::events::ListenerRef replayListener_;
  runtime::system::SaveFile::Result file_;
};

}  // namespace game
