#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "runtime/geom/Point.h"
#include "runtime/render/Image.h"

namespace runtime::system {

// The desktop window: made with SDL's video subsystem, shows pictures of its drawable size and
// maps the pointer from window points to drawable pixels (they differ on HiDPI screens).
class SdlWindow {
 public:
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };

  // Throws std::runtime_error with SDL's reason when there is no video device or window.
  SdlWindow(const std::string& title, int width, int height);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  std::uint32_t id() const;
  // Read afresh on every call: the size changes with resizes and moves between screens.
  Size drawableSize() const;
  Size windowSize() const;
  geom::Point toDrawable(double windowX, double windowY) const;
  // Shows a picture; one of another size than the drawable is drawn from the top left corner.
  void present(const render::Image& picture);

 private:
  SDL_Window* window_ = nullptr;
};

}  // namespace runtime::system
