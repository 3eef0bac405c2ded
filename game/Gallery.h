#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/SavedPictures.h"
#include "game/ThumbnailCache.h"
#include "runtime/events/Event.h"
#include "runtime/events/Lifetime.h"
#include "runtime/events/Listener.h"
#include "runtime/geom/Point.h"

namespace runtime::display {
class DisplayObject;
class Sprite;
}  // namespace runtime::display

namespace game {

class GameRoot;

// The gallery of the looks the child saved, opened over the title or the finale: pages of
// thumbnails, newest first; a tap shows one full size, where arrows and a swipe go to the next
// and back, and delete asks the parental gate every time before the picture goes. Back, the button
// or the back key, closes the full view, then the gallery; while it is open the back key never
// reaches the app's exit dialog. Thumbnails are kept in the app's storage (ThumbnailCache).
class Gallery {
 public:
  static constexpr int COLUMNS = 3;
  static constexpr int ROWS = 2;
  static constexpr int PAGE = COLUMNS * ROWS;
  // The thumbnails' centres and the full view's box, in the design area.
  static constexpr double COLUMN_X[COLUMNS] = {180, 400, 620};
  static constexpr double ROW_Y[ROWS] = {226, 412};
  static constexpr double VIEW_X = 400, VIEW_Y = 316, VIEW_WIDTH = 624, VIEW_HEIGHT = 432;
  // A horizontal drag at least this long is a swipe.
  static constexpr double SWIPE_DISTANCE = 60;
  // The control on the title and the finale that opens the gallery.
  static constexpr std::string_view BUTTON = "galleryBtn";
  static constexpr std::string_view NAME = "gallery";
  // The gallery's child that holds the page or the picture shown.
  static constexpr std::string_view CONTENT = "glContent";
  // The library's sounds: a page or picture turned, a picture opened, a picture deleted.
  static constexpr const char* TURN_SOUND = "pageTurn";
  static constexpr const char* OPEN_SOUND = "itemOn";
  static constexpr const char* DELETE_SOUND = "itemOff";

  explicit Gallery(GameRoot& root);
  ~Gallery();
  Gallery(const Gallery&) = delete;
  Gallery& operator=(const Gallery&) = delete;

  // A listener that opens the gallery, for the screens' buttons.
  const runtime::events::ListenerRef& opener() const { return opener_; }

  // Lists the saved pictures afresh and shows their first page over the screen.
  void open();
  void close();
  bool isOpen() const;

  const std::vector<SavedPictures::Picture>& pictures() const { return pictures_; }
  int page() const { return page_; }
  int pageCount() const;
  // The picture shown full size, by its place in pictures().
  std::optional<std::size_t> shown() const { return shown_; }

  void showPage(int page);
  void showPicture(std::size_t index);
  // The next picture (+1) or the one before (-1), or the next and previous page in the grid.
  void step(int direction);

 private:
  void build();
  void clearContent();
  // A new instance of the library symbol, named after it, placed in `parent`.
  std::shared_ptr<runtime::display::DisplayObject> place(runtime::display::Sprite& parent,
                                                         const std::string& symbol, double x,
                                                         double y);
  // The same, taking taps.
  std::shared_ptr<runtime::display::DisplayObject> button(runtime::display::Sprite& parent,
                                                          const std::string& symbol, double x,
                                                          double y,
                                                          runtime::events::Listener::Handler press);
  // The arrows to the page or picture before and after, where there is one.
  void arrows(bool toPrevious, bool toNext);
  void setCount(const std::string& text);
  void backPressed();
  void backKeyPressed(runtime::events::Event& event);
  void deletePressed();
  void deleteShown();
  void swipeStarted(runtime::events::Event& event);
  void swipeEnded(runtime::events::Event& event);

  GameRoot& root_;
  // In the app's storage, found when the gallery opens.
  std::optional<ThumbnailCache> cache_;
  std::vector<SavedPictures::Picture> pictures_;
  int page_ = 0;
  std::optional<std::size_t> shown_;
  std::shared_ptr<runtime::display::Sprite> view_;
  // The page's thumbnails or the picture shown, with their arrows and delete button.
  std::shared_ptr<runtime::display::Sprite> content_;
  std::optional<runtime::geom::Point> swipeFrom_;
  runtime::events::Lifetime lifetime_;
  runtime::events::ListenerRef opener_, swipeEndListener_, backKeyListener_;
};

}  // namespace game
