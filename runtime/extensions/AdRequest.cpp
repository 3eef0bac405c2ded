/*
 * Formats a request as one log line, with its keys in stored order and the audience last; values
 * are written as they are, without quoting.
 */
#include "runtime/extensions/AdRequest.h"

namespace runtime::extensions {

std::string AdRequest::toText() const {
  std::string text = "[" + network + "] " + operation;
  for (const auto& [key, value] : keys) text += " " + key + "=" + value;
  text += childDirected ? " childDirected=true" : " childDirected=false";
  return text + " maxAdContentRating=" + maxAdContentRating;
}

}  // namespace runtime::extensions
