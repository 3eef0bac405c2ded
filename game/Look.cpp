/*
 * Gives makeup looks their shared frame scripts and saves or restores which marks show. Since
 * arriving on a look frame runs startLook, marks are to be restored after the frame change.
 */
#include "game/Look.h"

#include <cstddef>

namespace game {

Look::Look() {
  addFrameScript(1, [this] {
    stop();
    hideGuides();
  });
  for (int frame = 2; frame <= totalFrames(); ++frame) {
    addFrameScript(frame, [this] {
      stop();
      startLook();
    });
  }
  stop();
}

std::vector<bool> Look::marksShown() const {
  std::vector<bool> shown;
  for (std::string_view name : markNames()) {
    const auto mark = getChildByName(name);
    shown.push_back(mark && mark->visible());
  }
  return shown;
}

void Look::showMarks(const std::vector<bool>& shown) {
  const auto names = markNames();
  // Stops at the shorter list, so marks without a saved value keep their state.
  for (std::size_t i = 0; i < names.size() && i < shown.size(); ++i)
    if (const auto mark = getChildByName(names[i])) mark->setVisible(shown[i]);
}

}  // namespace game
