#include "runtime/extensions/AdRequest.h"

namespace runtime::extensions {

std::string AdRequest::toText() const {
  std::string text = "[" + network + "] " + operation;
  for (const auto& [key, value] : keys) text += " " + key + "=" + value;
  return text + (childDirected ? " childDirected=true" : " childDirected=false");
}

}  // namespace runtime::extensions
