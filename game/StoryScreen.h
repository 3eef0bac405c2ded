#pragma once

#include <array>

#include "game/Screen.h"

namespace game {

// Frame 3: the story, a speech bubble of two pages. Each page shows its next control 1.5 s
// after it appears: the bubble's own on page 1, the screen's on page 2.
class StoryScreen : public Screen {
 public:
  static constexpr double PAGE_DELAY_MS = 1500;
  // The spoken line of each page of the bubble.
  static constexpr std::array<const char*, 2> PAGE_LINES = {"voStory1", "voStory2"};
  // Both next buttons turn a page.
  static constexpr const char* PAGE_TURN = "pageTurn";

  explicit StoryScreen(GameRoot& root);

  void enter() override;
  void enable() override;

 private:
  // Hides the bubble and both next buttons.
  void hideControls();  // gdfdfdddf
  // Reveals the next control of the page shown.
  void revealNextControl();  // klgfjjfgflflff
  // The bubble's next button: page 2.
  void pagePressed(runtime::events::Event& event);  // gdshkjdsjslkssfs
  // The screen's next button: leaves.
  void nextPressed(runtime::events::Event& event);  // nxtbtnsdfguybtrtyy

  runtime::events::ListenerRef pageListener_;
  runtime::events::ListenerRef nextListener_;
};

}  // namespace game
