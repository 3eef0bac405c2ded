/*
 * Checks the tables that turn SDL keys, and key names, into the runtime's key and character codes.
 * Each test walks a list of inputs with expected results, and input without a mapping must give an
 * empty optional or, for characters, 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "runtime/system/KeyMap.h"

namespace runtime::system {
namespace {

struct SdlCase {
  SDL_Keycode key;
  bool shift;
  std::uint32_t keyCode;
  std::uint32_t charCode;
};

TEST(KeyMap, DesktopKeysBecomeTheRuntimesCodes) {
  // Shift changes only the character: the 1 key stays 49 while its character becomes '!'. Keypad
  // digits have key codes of their own, 96 for 0 against 48 in the top row, while Escape shares
  // the code of the back key.
  const SdlCase cases[] = {
      {SDLK_a, false, 65, 'a'},
      {SDLK_z, false, 90, 'z'},
      {SDLK_w, true, 87, 'W'},
      {SDLK_RETURN, false, 13, 13},
      {SDLK_KP_ENTER, false, 13, 13},
      {SDLK_SPACE, false, 32, 32},
      {SDLK_LEFT, false, 37, 0},
      {SDLK_UP, false, 38, 0},
      {SDLK_RIGHT, false, 39, 0},
      {SDLK_DOWN, false, 40, 0},
      {SDLK_F1, false, 112, 0},
      {SDLK_F2, false, 113, 0},
      {SDLK_F12, false, 123, 0},
      {SDLK_ESCAPE, false, KeyMap::BACK, 0},
      {SDLK_AC_BACK, false, KeyMap::BACK, 0},
      {SDLK_0, false, 48, '0'},
      {SDLK_1, true, 49, '!'},
      {SDLK_KP_0, false, 96, '0'},
      {SDLK_KP_9, false, 105, '9'},
      {SDLK_COMMA, false, 188, ','},
      {SDLK_SLASH, true, 191, '?'},
      {SDLK_BACKSPACE, false, 8, 8},
  };
  for (const SdlCase& c : cases) {
    const auto stroke = KeyMap::fromSdl(c.key, c.shift);
    // Stops here on an unmapped key, since the lines below dereference the optional.
    ASSERT_TRUE(stroke) << "key " << c.key;
    EXPECT_EQ(stroke->keyCode, c.keyCode) << "key " << c.key;
    EXPECT_EQ(stroke->charCode, c.charCode) << "key " << c.key;
  }
  EXPECT_EQ(KeyMap::BACK, 16777238u);
  EXPECT_FALSE(KeyMap::fromSdl(SDLK_VOLUMEUP, false));
}

TEST(KeyMap, NamesMatchExactly) {
  // Matching respects case and spaces, and function keys run from F1 to F12 without leading zeros,
  // so F01 is refused although F1 would be valid.
  const std::pair<std::string_view, std::optional<std::uint32_t>> cases[] = {
      {"A", 65},
      {"W", 87},
      {"Z", 90},
      {"ENTER", 13},
      {"SPACE", 32},
      {"LEFT", 37},
      {"UP", 38},
      {"RIGHT", 39},
      {"DOWN", 40},
      {"F2", 113},
      {"F12", 123},
      {"BACK", KeyMap::BACK},
      {"NUMBER_5", 53},
      {"a", std::nullopt},
      {" A", std::nullopt},
      {"Enter", std::nullopt},
      {"F0", std::nullopt},
      {"F13", std::nullopt},
      {"F01", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(KeyMap::codeOf(name), code) << name;
}

TEST(KeyMap, CharacterCodeIsTheUnshiftedCharacter) {
  // Key code 87 is the W key, and 119 is the small letter w. Keys that print nothing, such as the
  // left arrow at 37, give 0.
  EXPECT_EQ(KeyMap::charCodeOf(87), 119u);
  EXPECT_EQ(KeyMap::charCodeOf(13), 13u);
  EXPECT_EQ(KeyMap::charCodeOf(32), 32u);
  EXPECT_EQ(KeyMap::charCodeOf(37), 0u);
  EXPECT_EQ(KeyMap::charCodeOf(KeyMap::BACK), 0u);
}

}  // namespace
}  // namespace runtime::system
