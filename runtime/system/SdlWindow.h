#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "runtime/geom/Point.h"
#include "runtime/render/Image.h"
#include "runtime/render/PixelRect.h"
#include "runtime/system/RuntimeFacts.h"

namespace runtime::system {

// The desktop window: made with SDL's video subsystem, drawn through the video driver's own
// window framebuffer where it has one (SDL's texture path costs a software-GL machine many
// times more), updated only where a frame changed. It maps the pointer from window points to
// drawable pixels (they differ on HiDPI screens).
class SdlWindow {
 public:
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };

  // The colour of the bars beside the device's screen, 0xRRGGBB: a deep plum that draws no eye.
  static constexpr std::uint32_t BAR_COLOUR = 0x2B1A29;
  // The window never shrinks below this share of the size it opened at, so text stays legible.
  static constexpr double MINIMUM_SCALE = 0.75;
  // The share of the desktop's usable area a window of a larger screen opens at, at most.
  static constexpr double DESKTOP_SHARE = 0.9;

  // Opens a window for a device screen of `screen` pixels: at that size, scaled down to fit the
  // desktop when larger. Throws std::runtime_error with SDL's reason when there is no video
  // device, no window or no way to draw into it.
  SdlWindow(const std::string& title, ScreenSize screen, bool fullScreen);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  std::uint32_t id() const;
  SDL_Window* handle() const { return window_; }
  // Read afresh on every call: the size changes with resizes and moves between screens.
  Size drawableSize() const;
  Size windowSize() const;
  Size minimumSize() const;
  geom::Point toDrawable(double windowX, double windowY) const;

  bool isFullScreen() const;
  void setFullScreen(bool fullScreen);
  // A picture of any size; the window manager scales it.
  void setIcon(const render::Image& icon);

  // Shows `frame` at `area` of the drawable. Whole: the bars around it too, and the whole
  // window is updated; otherwise only `changed` (rectangles in the frame's pixels) is copied
  // and updated, and nothing at all when it is empty.
  void present(const render::Image& frame, const render::PixelRect& area,
               const std::vector<render::PixelRect>& changed, bool whole);

 private:
  SDL_Window* window_ = nullptr;
};

}  // namespace runtime::system
