#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "game/MakeupHistory.h"
#include "game/Screen.h"

namespace runtime::display {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
}  // namespace runtime::display

namespace runtime::media {
class SoundChannel;
}  // namespace runtime::media

namespace game {

class Look;

// Frame 5: the makeup screen. The player opens a category's palette, picks a colour (which
// hands over the category's brush, following the pointer) and paints the look onto the doll's
// face piece by piece with strokes of the brush; undo takes back the latest strokes, picks and
// resets one by one. Next records the choices and painted pieces in
// the root for the later dolls (showMakeup) and returns to the level select.
class MakeupScreen : public Screen {
 public:
  static constexpr int CATEGORIES = 5;
  static constexpr double PALETTE_X = 130.65;
  static constexpr double PALETTE_SECONDS = 1;
  static constexpr double BRUSH_PARK_X = -1000;
  static constexpr std::uint32_t GLOW_COLOR = 0xAA126D;
  static constexpr int GLOW_QUALITY = 5;
  static constexpr double GLOW_STRENGTH = 3;
  static constexpr std::string_view UNDO = "undobtn";
  static constexpr double UNDO_IDLE_ALPHA = 0.45;
  static constexpr const char* CATEGORY_SOUND = "categoryPick";
  static constexpr const char* COLOUR_SOUND = "colourPick";
  // A step taken back.
  static constexpr const char* UNDO_SOUND = "itemOff";
  // The reset badge is drawn 52 across; a child's finger needs this much.
  static constexpr double RESET_TOUCH_SIZE = 56;
  // Loops while a stroke lasts.
  static constexpr const char* BRUSH_SOUND = "brushLoop";
  static constexpr int BRUSH_LOOPS = 2147483647;
  static constexpr const char* HINT_LINE = "voHint";

  explicit MakeupScreen(GameRoot& root);
  ~MakeupScreen() override;

  void enter() override;
  void enable() override;

  // Shows the recorded makeup on a later doll's face `doll` (dress-up and finale): each look
  // at its recorded frame with exactly the pieces painted, each cheek at its recorded opacity.
  static void showMakeup(const GameRoot& root, runtime::display::DisplayObjectContainer& doll);

 private:
  void categoryOver(runtime::events::Event& event);         // faccovrfun
  void categoryOut(runtime::events::Event& event);          // faccoutfun
  void categoryPressed(runtime::events::Event& event);      // faccdwnfun
  void listenToPalette();                                   // lisitmfun
  void brushFollowsPointer(runtime::events::Event& event);  // mvnsdfunyt
  void strokeEnded(runtime::events::Event& event);          // fjhdehfdhfhdjdd
  void resetPressed(runtime::events::Event& event);         // rstbtnfuny
  void nextPressed(runtime::events::Event& event);          // nxtfbtnsdfunyt
  // Takes back the latest change.
  void undoPressed(runtime::events::Event& event);

  struct Category;
  static const std::array<Category, CATEGORIES> CATEGORY;

  std::shared_ptr<runtime::display::MovieClip> control(std::string_view name) const;
  std::shared_ptr<runtime::display::MovieClip> palette() const;
  std::shared_ptr<Look> look(const Category& category) const;
  std::shared_ptr<runtime::display::MovieClip> item(const Category& category, int number) const;
  std::shared_ptr<runtime::display::DisplayObject> hint() const;
  // The category whose palette is shown.
  const Category& shownCategory() const;
  void setHint(bool shown);
  // The brush's swish starts with a stroke and stops with it; never while muted.
  void brushSound(bool on);
  void listenButtons(bool presses);
  void hideStartedGuides();
  // Look step afresh: the look goes to frame 1 then to `frame`.
  void restartLook(const Category& category, int frame);
  void dropBrush();
  // A palette item of the category pressed: eshadsfunyt, elashsfunyt, rougefunyt, slipsfunyt,
  // elinfunyt.
  void pick(const Category& category, runtime::events::Event& event);
  // The category's brush pressed: brush1dwnfun to brush5dwnfun.
  void brushDown(const Category& category);
  // A pointer move during a stroke of the category: hfjklfjfjjfkjfkofkflk (eye shadow),
  // ghhfhfhfgfgfgfgfgfg (eyelashes), dgfgrgfgfgfgfgfgfgf (blush), kjshdjhsjdhskjrgr (lips),
  // djfdhkjhfdjdjjdkkdkdld (face paint).
  void paintMove(const Category& category, runtime::events::Event& event);
  void glow(runtime::display::DisplayObject& object, bool on) const;
  // How the looks, the choices, the counters and the hint stand now.
  MakeupHistory::Step capture() const;
  void restore(const MakeupHistory::Step& step);
  // Keeps how everything stands before a change.
  void remember(MakeupHistory::Step step);
  // The undo button looks pressable only with a change to take back.
  void showUndoable();
  void glowItems(const Category& category, int lit);

  runtime::events::ListenerRef overListener_, outListener_, buttonListener_, nextListener_,
      resetListener_, moveListener_, upListener_, undoListener_;
  std::array<runtime::events::ListenerRef, CATEGORIES> pickListeners_, brushListeners_,
      paintListeners_;
  MakeupHistory history_;
  // How everything stood when the stroke in progress began.
  std::optional<MakeupHistory::Step> strokeStart_;
  std::shared_ptr<runtime::media::SoundChannel> brushSound_;
};

}  // namespace game
