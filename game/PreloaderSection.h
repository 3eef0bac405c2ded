#pragma once

#include <array>
#include <string_view>

#include "game/PortalLink.h"

namespace game {

// The preloader's section of the portal: its background and six category buttons link to the
// portal's pages, each from the frame where its animation brings it in. At frame 310 it stops;
// a press on `playButton` sends the root to the title screen and the click that follows raises
// "complete" on the section.
class PreloaderSection : public PortalLink {
 public:
  struct Link {
    std::string_view child;
    int frame;
    std::string_view path;
    std::string_view content;
  };
  static constexpr std::array<Link, 7> LINKS = {{
      {"bg", 1, "/page/exclusive-games", "preloader_background"},
      {"button1", 25, "/page/exclusive-games", "exclusive_games_button"},
      {"button2", 40, "/dress-up-page-1.html", "dressup_games_button"},
      {"button3", 55, "/facial-beauty-page-1.html", "facial_beauty_games_button"},
      {"button4", 63, "/make-up-page-1.html", "makeup_games_button"},
      {"button5", 73, "/cooking-page-1.html", "cooking_games_button"},
      {"button6", 83, "/celebrities-page-1.html", "celebrities_games_button"},
  }};
  static constexpr int PLAY_FRAME = 310;

  PreloaderSection();

 private:
  void playPressed();
  void playClicked();

  runtime::events::ListenerRef pressListener_;
  runtime::events::ListenerRef clickListener_;
};

}  // namespace game
