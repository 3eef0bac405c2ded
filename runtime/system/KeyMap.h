#pragma once

#include <SDL2/SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace runtime::system {

// The runtime's key codes: letters 65-90, digits 48-57, Enter 13, Space 32, arrows 37-40,
// F1-F12 112-123, and the device's back key, which Escape stands for on the desktop.
class KeyMap {
 public:
  static constexpr std::uint32_t BACK = 16777238;
  static constexpr std::uint32_t ENTER = 13;
  static constexpr std::uint32_t SPACE = 32;
  static constexpr std::uint32_t LEFT = 37;
  static constexpr std::uint32_t UP = 38;
  static constexpr std::uint32_t RIGHT = 39;
  static constexpr std::uint32_t DOWN = 40;
  static constexpr std::uint32_t F2 = 113;

  struct Stroke {
    std::uint32_t keyCode = 0;
    // The character the key types (lower-case letters unless shifted); 0 for none.
    std::uint32_t charCode = 0;
  };

  // The runtime's key for a desktop key; none for keys the runtime has no code for.
  static std::optional<Stroke> fromSdl(SDL_Keycode key, bool shift);
  // The code of a key name of the runtime's table ("A", "ENTER", "SPACE", "LEFT", "F2",
  // "BACK", ...), matched exactly.
  static std::optional<std::uint32_t> codeOf(std::string_view name);
  // The character code a key types unshifted, as the runtime reports it with the key code.
  static std::uint32_t charCodeOf(std::uint32_t keyCode);
};

}  // namespace runtime::system
