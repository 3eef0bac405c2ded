#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/Screen.h"
#include "runtime/geom/Point.h"

namespace runtime::display {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
}  // namespace runtime::display

namespace game {

class BlushLook;
class PaintLook;

// Frame 5: the makeup screen. The player opens a category's palette, picks a colour (which
// hands over the category's brush, following the pointer) and paints the look onto the doll's
// face piece by piece with strokes of the brush. Next records the choices and painted pieces in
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
  void eyeShadowPicked(runtime::events::Event& event);      // eshadsfunyt
  void eyelashesPicked(runtime::events::Event& event);      // elashsfunyt
  void blushPicked(runtime::events::Event& event);          // rougefunyt
  void lipsPicked(runtime::events::Event& event);           // slipsfunyt
  void facePaintPicked(runtime::events::Event& event);      // elinfunyt
  void brushFollowsPointer(runtime::events::Event& event);  // mvnsdfunyt
  void eyeShadowBrushDown(runtime::events::Event& event);   // brush1dwnfun
  void eyelashesBrushDown(runtime::events::Event& event);   // brush2dwnfun
  void blushBrushDown(runtime::events::Event& event);       // brush3dwnfun
  void lipsBrushDown(runtime::events::Event& event);        // brush4dwnfun
  void facePaintBrushDown(runtime::events::Event& event);   // brush5dwnfun
  // The paint steps of eye shadow, eyelashes, blush, lips and face paint.
  void paintEyeShadow(runtime::events::Event& event);  // hfjklfjfjjfkjfkofkflk
  void paintEyelashes(runtime::events::Event& event);  // ghhfhfhfgfgfgfgfgfg
  void paintBlush(runtime::events::Event& event);      // dgfgrgfgfgfgfgfgfgf
  void paintLips(runtime::events::Event& event);       // kjshdjhsjdhskjrgr
  void paintFacePaint(runtime::events::Event& event);  // djfdhkjhfdjdjjdkkdkdld
  void strokeEnded(runtime::events::Event& event);     // fjhdehfdhfhdjdd
  void resetPressed(runtime::events::Event& event);    // rstbtnfuny
  void nextPressed(runtime::events::Event& event);     // nxtfbtnsdfunyt

  struct Category;
  static const std::array<Category, CATEGORIES> CATEGORY;

  std::shared_ptr<runtime::display::MovieClip> control(std::string_view name) const;
  std::shared_ptr<runtime::display::MovieClip> palette() const;
  std::shared_ptr<runtime::display::MovieClip> look(const Category& category) const;
  std::shared_ptr<runtime::display::MovieClip> item(const Category& category, int number) const;
  std::shared_ptr<runtime::display::DisplayObject> hint() const;
  // The category whose palette is shown.
  const Category& shownCategory() const;
  void setHint(bool shown);
  void listenButtons(bool presses);
  void hideStartedGuides();
  void hideGuides(const Category& category);
  void showGuides(const Category& category);
  // Look step afresh: the look goes to frame 1 then to `frame`.
  void restartLook(const Category& category, int frame);
  void dropBrush();
  void pick(const Category& category, runtime::events::Event& event);
  void brushDown(const Category& category);
  void paintAt(const Category& category, const runtime::geom::Point& point);
  void glow(runtime::display::DisplayObject& object, bool on) const;
  void glowItems(const Category& category, int lit);

  runtime::events::ListenerRef overListener_, outListener_, buttonListener_, nextListener_,
      resetListener_, moveListener_, upListener_;
  std::array<runtime::events::ListenerRef, CATEGORIES> pickListeners_, brushListeners_,
      paintListeners_;
};

}  // namespace game
