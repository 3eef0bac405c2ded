#pragma once

#include <memory>
#include <string>

#include "runtime/display/Sprite.h"

namespace runtime::display {
class Stage;
class TextField;
}  // namespace runtime::display

namespace runtime::system {

// The save-file facility's short note over the stage: a rounded card near the bottom edge (clear
// of the banner at the top) that takes no input and goes after a few seconds. A newer note
// replaces one still showing.
class SaveFileNote : public display::Sprite {
 public:
  static constexpr const char* NAME = "saveFileNote";
  static constexpr double SHOWN_MS = 3000;

  // Puts the note on top of the stage; does nothing without a stage.
  static void show(const std::shared_ptr<display::Stage>& stage, const std::string& text);
  // The note on the stage now, if any.
  static std::shared_ptr<SaveFileNote> current();

  explicit SaveFileNote(const std::string& text);

  std::string text() const;

 private:
  std::shared_ptr<display::TextField> label_;
};

}  // namespace runtime::system
