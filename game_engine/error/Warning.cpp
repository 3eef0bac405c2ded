#include "game_engine/error/Warning.h"

#include "resources/Console.h"

namespace game_engine::error {

// The blank comes only with a text, so a warning without pieces ends at the colon.
void Warning::write(std::string_view source, const std::string& text) {
  std::string line = "[" + std::string(source) + "] Warning:";
  if (!text.empty()) line += " " + text;
  resources::Console::write(line);
}

}  // namespace game_engine::error
