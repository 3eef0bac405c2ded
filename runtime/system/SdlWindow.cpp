#include "runtime/system/SdlWindow.h"

#include <stdexcept>

#include "runtime/system/Letterbox.h"

namespace runtime::system {

namespace {

SDL_Window* openWindow(const std::string& title, ScreenSize size, bool fullScreen) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("no video device: ") + SDL_GetError());
  }
  SDL_Rect usable{0, 0, size.width, size.height};
  // If the display's bounds cannot be read, the requested size stands. Otherwise usable bounds of
  // 1920 x 1040 give a limit of 1728 x 936.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const ScreenSize limit{static_cast<int>(usable.w * SdlWindow::DESKTOP_SHARE),
                           static_cast<int>(usable.h * SdlWindow::DESKTOP_SHARE)};
    size = Letterbox::fitted(size, limit);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
  if (!window) {
    // Copied before the subsystem is shut, as SDL keeps the text in its own buffer and may
    // overwrite it.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + reason);
  }
  // Measured from the size after the desktop fit, not from the one asked for: a window opened at
  // 800 x 600 starts from 600 x 450 here.
  const ScreenSize least =
      Letterbox::fitted({static_cast<int>(size.width * SdlWindow::MINIMUM_SCALE),
                         static_cast<int>(size.height * SdlWindow::MINIMUM_SCALE)},
                        size);
  SDL_SetWindowMinimumSize(window, least.width, least.height);
  return window;
}

// An SDL surface over the picture's own pixels (no copy); the caller frees it.
SDL_Surface* surfaceOf(const render::Image& picture,
                       std::uint32_t format = SDL_PIXELFORMAT_ARGB8888) {
  cairo_surface_flush(picture.surface());
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.row(0)),
                                            picture.width(), picture.height(), 32, picture.stride(),
                                            format);
}

void closeWindow(SDL_Window* window) {
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, ScreenSize screen, bool fullScreen) {
  // A framebuffer choice set in the environment wins; SDL reads the hint when the window's
  // surface is first made.
  const bool chosenByUser = SDL_getenv(SDL_HINT_FRAMEBUFFER_ACCELERATION) != nullptr;
  if (!chosenByUser) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = openWindow(title, screen, fullScreen);
  if (!SDL_GetWindowSurface(window_) && !chosenByUser) {
    // The video driver has no framebuffer of its own (SDL's Wayland driver): SDL's texture path
    // stands in, chosen once per video device, so the device is made again.
    closeWindow(window_);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    window_ = openWindow(title, screen, fullScreen);
  }
  // Covers a first window under the user's own choice as well as the second attempt. The
  // destructor does not run when a constructor throws, so the window is closed here.
  if (!SDL_GetWindowSurface(window_)) {
    const std::string reason = SDL_GetError();
    closeWindow(window_);
    throw std::runtime_error("cannot draw into the window: " + reason);
  }
}

SdlWindow::~SdlWindow() { closeWindow(window_); }

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

SdlWindow::Size SdlWindow::windowSize() const {
  Size size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

SdlWindow::Size SdlWindow::minimumSize() const {
  Size size;
  SDL_GetWindowMinimumSize(window_, &size.width, &size.height);
  return size;
}

SdlWindow::Size SdlWindow::drawableSize() const {
  // The window surface is in pixels; its size is the drawable size on every video driver,
  // including those without a GL or Vulkan drawable.
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) return {surface->w, surface->h};
  return windowSize();
}

// With a window 800 points wide and a surface of 1600 pixels, x = 100 becomes 200. A window
// without extent gives the point back unchanged, which avoids a division by zero.
geom::Point SdlWindow::toDrawable(double windowX, double windowY) const {
  const Size window = windowSize();
  const Size drawable = drawableSize();
  if (window.width <= 0 || window.height <= 0) return {windowX, windowY};
  return {windowX * drawable.width / window.width, windowY * drawable.height / window.height};
}

bool SdlWindow::isFullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullScreen(bool fullScreen) {
  SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::setIcon(const render::Image& icon) {
  if (icon.empty()) return;
  SDL_Surface* surface = surfaceOf(icon);
  if (!surface) return;
  // SDL makes its own copy of the icon, so the surface can go right after.
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void SdlWindow::present(const render::Image& frame, const render::PixelRect& area,
                        const std::vector<render::PixelRect>& changed, bool whole) {
  if (!whole && changed.empty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target || frame.empty()) return;
  // The frame is opaque: on a window without alpha (X11's usual XRGB) its pixels are read as
  // the window's own format, so each rectangle is copied rather than converted pixel by pixel.
  SDL_Surface* source =
      surfaceOf(frame, target->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                        : SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  const render::PixelRect all{0, 0, frame.width(), frame.height()};
  std::vector<SDL_Rect> updates;
  if (whole) {
    SDL_FillRect(target, nullptr,
                 SDL_MapRGB(target->format, (BAR_COLOUR >> 16) & 0xFF, (BAR_COLOUR >> 8) & 0xFF,
                            BAR_COLOUR & 0xFF));
    SDL_Rect to{area.x, area.y, frame.width(), frame.height()};
    SDL_BlitSurface(source, nullptr, target, &to);
    updates.push_back({0, 0, target->w, target->h});
  } else {
    for (const render::PixelRect& rect : changed) {
      const render::PixelRect part = rect.intersection(all);
      if (part.isEmpty()) continue;
      SDL_Rect from{part.x, part.y, part.width, part.height};
      SDL_Rect to{part.x + area.x, part.y + area.y, part.width, part.height};
      SDL_BlitSurface(source, &from, target, &to);
      // The blit clips `to` to the window.
      if (to.w > 0 && to.h > 0) updates.push_back(to);
    }
  }
  SDL_FreeSurface(source);
  if (!updates.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, updates.data(), static_cast<int>(updates.size()));
  }
}

}  // namespace runtime::system
