#pragma once

#include <map>
#include <string>
#include <string_view>

namespace runtime::display {
class DisplayObject;
class TextField;
}  // namespace runtime::display

namespace game {

// The game's own texts in the player's language. The content's text symbols are English; the
// table of the content's data symbol TABLE, tab-separated with a header as the kit's locale
// table is (a column per language: "en", "zh-cn", "zh-tw"), gives them in Chinese, drawn with
// the Noto CJK face of that script and fitted to the field's width.
class GameTexts {
 public:
  static constexpr const char* TABLE = "gameTexts";
  static constexpr const char* ENGLISH = "en";
  static constexpr const char* SIMPLIFIED = "zh-cn";
  static constexpr const char* TRADITIONAL = "zh-tw";
  // A text never shrinks below this size to fit.
  static constexpr double SMALLEST_SIZE = 12;

  // The language the game shows, from the runtime's: traditional Chinese for Taiwan, Hong Kong,
  // Macao and "zh-hant", simplified for any other Chinese, English otherwise.
  static std::string language();
  static std::string languageOf(std::string_view runtimeLanguage);

  // The table's column `language`; every text keeps its English for "en" or an unknown column.
  GameTexts(std::string_view table, const std::string& language);

  bool translates() const { return !texts_.empty(); }
  // Puts every text field under and including `object` into the language.
  void translate(runtime::display::DisplayObject& object) const;

 private:
  void translateField(runtime::display::TextField& field) const;

  std::map<std::string, std::string, std::less<>> texts_;
  std::string font_;
};

}  // namespace game
