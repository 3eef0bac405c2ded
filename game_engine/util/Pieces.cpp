/*
 * Joins the texts of values with blanks, finding the first piece by address, so equal pieces stay
 * separated.
 */
#include "game_engine/util/Pieces.h"

namespace game_engine::util {

std::string Pieces::join(const std::vector<runtime::value::Value>& pieces) {
  std::string text;
  for (const runtime::value::Value& piece : pieces) {
    if (&piece != &pieces.front()) text += ' ';
    text += piece.toText();
  }
  return text;
}

}  // namespace game_engine::util
