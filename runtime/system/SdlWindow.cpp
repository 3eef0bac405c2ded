#include "runtime/system/SdlWindow.h"

#include <stdexcept>

namespace runtime::system {

SdlWindow::SdlWindow(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("no video device: ") + SDL_GetError());
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + reason);
  }
}

SdlWindow::~SdlWindow() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

SdlWindow::Size SdlWindow::windowSize() const {
  Size size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

SdlWindow::Size SdlWindow::drawableSize() const {
  // The window surface is in pixels; its size is the drawable size on every video driver,
  // including those without a GL or Vulkan drawable.
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) return {surface->w, surface->h};
  return windowSize();
}

geom::Point SdlWindow::toDrawable(double windowX, double windowY) const {
  const Size window = windowSize();
  const Size drawable = drawableSize();
  if (window.width <= 0 || window.height <= 0) return {windowX, windowY};
  return {windowX * drawable.width / window.width, windowY * drawable.height / window.height};
}

void SdlWindow::present(const render::Image& picture) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target || picture.empty()) return;
  cairo_surface_flush(picture.surface());
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(picture.row(0)), picture.width(), picture.height(), 32,
      picture.stride(), SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(window_);
}

}  // namespace runtime::system
