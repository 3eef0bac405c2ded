/*
 * Translates keys three ways: an SDL key with its shift state to a key code and character, a key
 * name to a code, and a code to its unshifted character. Letters, digits and function keys are
 * computed from ranges, the rest comes from tables and switches. The punctuation table serves both
 * fromSdl and charCodeOf, but the names table repeats its codes, so a change to one must be made
 * in the other. No state is kept between calls.
 */
#include "runtime/system/KeyMap.h"

#include <array>

namespace runtime::system {

namespace {

struct Named {
  std::string_view name;
  std::uint32_t code;
};

// Holds only the names codeOf cannot compute; letters, NUMBER_0 to NUMBER_9 and F1 to F12 are
// handled before this table is searched. ESCAPE names code 27, while fromSdl turns the Escape key
// itself into BACK.
constexpr std::array NAMED_KEYS{
    Named{"BACKSPACE", 8},
    Named{"TAB", 9},
    Named{"ENTER", KeyMap::ENTER},
    Named{"SHIFT", 16},
    Named{"CONTROL", 17},
    Named{"ALTERNATE", 18},
    Named{"CAPS_LOCK", 20},
    Named{"ESCAPE", 27},
    Named{"SPACE", KeyMap::SPACE},
    Named{"PAGE_UP", 33},
    Named{"PAGE_DOWN", 34},
    Named{"END", 35},
    Named{"HOME", 36},
    Named{"LEFT", KeyMap::LEFT},
    Named{"UP", KeyMap::UP},
    Named{"RIGHT", KeyMap::RIGHT},
    Named{"DOWN", KeyMap::DOWN},
    Named{"INSERT", 45},
    Named{"DELETE", 46},
    Named{"SEMICOLON", 186},
    Named{"EQUAL", 187},
    Named{"COMMA", 188},
    Named{"MINUS", 189},
    Named{"PERIOD", 190},
    Named{"SLASH", 191},
    Named{"BACKQUOTE", 192},
    Named{"LEFTBRACKET", 219},
    Named{"BACKSLASH", 220},
    Named{"RIGHTBRACKET", 221},
    Named{"QUOTE", 222},
    Named{"BACK", KeyMap::BACK},
};

// Punctuation keys: the desktop key, the runtime's code, the character unshifted and shifted.
struct Punctuation {
  SDL_Keycode key;
  std::uint32_t code;
  char plain;
  char shifted;
};

constexpr std::array PUNCTUATION{
    Punctuation{SDLK_SEMICOLON, 186, ';', ':'},  Punctuation{SDLK_EQUALS, 187, '=', '+'},
    Punctuation{SDLK_COMMA, 188, ',', '<'},      Punctuation{SDLK_MINUS, 189, '-', '_'},
    Punctuation{SDLK_PERIOD, 190, '.', '>'},     Punctuation{SDLK_SLASH, 191, '/', '?'},
    Punctuation{SDLK_BACKQUOTE, 192, '`', '~'},  Punctuation{SDLK_LEFTBRACKET, 219, '[', '{'},
    Punctuation{SDLK_BACKSLASH, 220, '\\', '|'}, Punctuation{SDLK_RIGHTBRACKET, 221, ']', '}'},
    Punctuation{SDLK_QUOTE, 222, '\'', '"'},
};

// Indexed by the digit, so ')' for 0 comes first; Shift+2 gives '@', as on a US keyboard.
constexpr std::array<char, 10> SHIFTED_DIGITS{')', '!', '@', '#', '$', '%', '^', '&', '*', '('};

// Keys for which shift makes no difference. Left and right modifiers share one code, as do the two
// Enter keys.
std::optional<std::uint32_t> plainKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyMap::ENTER;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return 17;
    case SDLK_LALT:
    case SDLK_RALT:
      return 18;
    case SDLK_CAPSLOCK:
      return 20;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyMap::BACK;
    case SDLK_SPACE:
      return KeyMap::SPACE;
    case SDLK_PAGEUP:
      return 33;
    case SDLK_PAGEDOWN:
      return 34;
    case SDLK_END:
      return 35;
    case SDLK_HOME:
      return 36;
    case SDLK_LEFT:
      return KeyMap::LEFT;
    case SDLK_UP:
      return KeyMap::UP;
    case SDLK_RIGHT:
      return KeyMap::RIGHT;
    case SDLK_DOWN:
      return KeyMap::DOWN;
    case SDLK_INSERT:
      return 45;
    case SDLK_DELETE:
      return 46;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<KeyMap::Stroke> KeyMap::fromSdl(SDL_Keycode key, bool shift) {
  // SDL's letter keys are the lower-case ASCII values in a row. For C the offset is 2: code 67,
  // character 99 ('c'), or 67 ('C') with shift.
  if (key >= SDLK_a && key <= SDLK_z) {
    const auto offset = static_cast<std::uint32_t>(key - SDLK_a);
    return Stroke{65 + offset, (shift ? 'A' : 'a') + offset};
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    const auto digit = static_cast<std::uint32_t>(key - SDLK_0);
    return Stroke{48 + digit,
                  shift ? static_cast<std::uint32_t>(SHIFTED_DIGITS[digit]) : 48 + digit};
  }
  // Function keys type no character; F5 gives 112 + 4 = 116.
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return Stroke{112 + static_cast<std::uint32_t>(key - SDLK_F1), 0};
  }
  // SDL numbers keypad 0 after keypad 9, so 1 to 9 form a range and 0 needs its own line. Keypad 5
  // gives code 101 and character 53 ('5'), whatever the shift state.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    const auto digit = 1 + static_cast<std::uint32_t>(key - SDLK_KP_1);
    return Stroke{96 + digit, 48 + digit};
  }
  if (key == SDLK_KP_0) return Stroke{96, '0'};
  for (const Punctuation& p : PUNCTUATION) {
    if (p.key == key) {
      return Stroke{p.code, static_cast<std::uint32_t>(
                                static_cast<unsigned char>(shift ? p.shifted : p.plain))};
    }
  }
  // Tried last, with the character taken from the code alone: Enter gives 13 and 13, Left gives 37
  // and 0.
  if (const auto code = plainKey(key)) return Stroke{*code, charCodeOf(*code)};
  return std::nullopt;
}

std::optional<std::uint32_t> KeyMap::codeOf(std::string_view name) {
  // Upper-case letters and digits have their ASCII value as key code: "A" is 65 and "NUMBER_7" is
  // 55. A lower-case "a" finds nothing.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
    return static_cast<std::uint32_t>(name[0]);
  }
  if (name.size() == 8 && name.substr(0, 7) == "NUMBER_" && name[7] >= '0' && name[7] <= '9') {
    return static_cast<std::uint32_t>(name[7]);
  }
  // No name in the table starts with F, so a failed match can return at once.
  if ((name.size() == 2 || name.size() == 3) && name[0] == 'F') {
    int number = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    // "F12" builds 1, then 1 * 10 + 2 = 12, and gives 123. The test on name[1] refuses a leading
    // zero such as "F05", which would otherwise pass as 5.
    if (number >= 1 && number <= 12 && name[1] != '0')
      return 111 + static_cast<std::uint32_t>(number);
    return std::nullopt;
  }
  for (const Named& key : NAMED_KEYS) {
    if (key.name == name) return key.code;
  }
  return std::nullopt;
}

std::uint32_t KeyMap::charCodeOf(std::uint32_t keyCode) {
  if (keyCode >= 65 && keyCode <= 90) return keyCode + 32;
  if (keyCode >= 48 && keyCode <= 57) return keyCode;
  // Keypad digits type the same characters as the digit row: 101 gives 53 ('5').
  if (keyCode >= 96 && keyCode <= 105) return keyCode - 48;
  switch (keyCode) {
    case 8:
      return 8;
    case 9:
      return 9;
    case ENTER:
      return 13;
    case 27:
      return 27;
    case SPACE:
      return 32;
    // Code 46 is the Delete key and types ASCII DEL, not '.', which belongs to code 190.
    case 46:
      return 127;
    default:
      break;
  }
  for (const Punctuation& p : PUNCTUATION) {
    if (p.code == keyCode) return static_cast<unsigned char>(p.plain);
  }
  // Arrows, function keys, modifiers and BACK end here, as does any unknown code.
  return 0;
}

}  // namespace runtime::system
