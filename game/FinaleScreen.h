#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "game/Screen.h"
#include "runtime/system/SaveFile.h"

namespace runtime::display {
class DisplayObject;
class MovieClip;
}  // namespace runtime::display

namespace game {

// Frame 8: the finale. The doll is dressed from the dress-up record and made up from the makeup
// records; save stores a picture of the screen without its controls through the save-file
// facility (as often as it is clicked), replay leads back to the title.
class FinaleScreen : public Screen {
 public:
  static constexpr const char* FILE_NAME = "plumerina.jpg";
  // Left out of the picture.
  static constexpr std::array<std::string_view, 6> HIDDEN = {"replay",   "saveBtn", "more_btn",
                                                             "mute_btn", "facbtn",  "sbubble"};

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

  runtime::events::ListenerRef saveListener_;
  runtime::events::ListenerRef replayListener_;
  runtime::system::SaveFile::Result file_;
};

}  // namespace game
