#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/ResizeFollower.h"
#include "runtime/display/Sprite.h"

namespace runtime::display {
class Stage;
class TextField;
}  // namespace runtime::display

namespace runtime::system {

// The save-file facility's short note over the stage: a rounded card near the bottom edge (clear
// of the banner at the top) that takes no input and goes after a few seconds. A newer note
// replaces one still showing. A text too wide for the screen goes on several lines, broken
// after a path's slashes or the spaces before the path (inside a name only where the name alone
// is too wide), so the whole of it shows; the note is laid out again when the screen changes
// size.
class SaveFileNote : public display::Sprite {
 public:
  static constexpr const char* NAME = "saveFileNote";
  static constexpr double SHOWN_MS = 3000;

  // Puts the note on top of the stage; does nothing without a stage.
  static void show(const std::shared_ptr<display::Stage>& stage, const std::string& text);
  // The note on the stage now, if any.
  static std::shared_ptr<SaveFileNote> current();

  explicit SaveFileNote(const std::string& text);

  // The whole text, as given.
  const std::string& text() const { return text_; }
  // The lines it shows.
  std::vector<std::string> lines() const;

  // Fits the note to the screen of `stage`, which it is on, and places it there.
  void layOut(display::Stage& stage);

 private:
  // The text in lines of at most `width` units.
  std::string wrapped(double width);
  double widthOf(const std::string& line);

  std::string text_;
  std::shared_ptr<display::TextField> label_;
  display::ResizeFollower follower_;
};

}  // namespace runtime::system
