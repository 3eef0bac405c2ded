#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace resources {

// The translation table of the kit's texts, keyed by the Chinese source text. Only two languages
// are selected by initialize: "zh-cn" for simplified Chinese, "en" for every other language.
class Locale {
 public:
  // The table shipped beside the executable: columns "zh-cn" and "en", CR LF line ends.
  static constexpr std::string_view TABLE_FILE = "locale.txt";
  // Far more than a table of every text in every language needs.
  static constexpr std::size_t MAX_TABLE_BYTES = 16u << 20;

  Locale() = delete;

  // Indexes the rows of the tab-separated table str under their "zh-cn" text (later rows replace
  // earlier ones, rows of earlier tables stay) and selects "zh-cn" when code (by default the
  // runtime's language), lower-cased, is "zh-cn", else "en".
  static void initialize(std::string_view str, std::optional<std::string_view> code = {});
  // initialize with the table of a file; false, changing nothing, when it cannot be read (a
  // file that is there but cannot be used, or holds more than MAX_TABLE_BYTES, is reported).
  static bool initializeFromFile(const std::filesystem::path& file,
                                 std::optional<std::string_view> code = {});
  // The start-up call: the table shipped in the install directory, in the runtime's language.
  static bool initializeFromInstallDirectory();
  // Selects any column by its name.
  static void setLangCode(std::string_view code);
  static const std::optional<std::string>& langCode();

  // The translation of str in the selected language (the Chinese text where that cell is empty);
  // a text missing from the table as it is, or marked "**" on both sides in debug mode.
  static std::string get(std::string_view str);

  // Debug mode marks missing texts; the settings keep it in step with their debug flag.
  static void setDebug(bool on);
};

}  // namespace resources
