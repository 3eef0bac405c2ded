#include "game_engine/error/ErrorPartProperties.h"

namespace game_engine::error {

ErrorPartProperties::ErrorPartProperties(std::optional<std::string> name,
                                         std::optional<std::string> contained_name,
                                         std::optional<std::string> type)
    : name_(std::move(name)), contained_name_(std::move(contained_name)), type_(std::move(type)) {
  // The full name wins: when both names are given, the contained one is stored but left out of the
  // text.
  if (name_) {
    text_ = " named " + quote(*name_);
  } else if (contained_name_) {
    text_ = " containing string " + quote(*contained_name_) + " in its name";
  }
  if (type_) {
    // Name a and type B give: named "a" and with type "B". A type alone drops the "and".
    if (!text_.empty()) text_ += " and";
    text_ += " with type " + quote(*type_);
  }
}

}  // namespace game_engine::error
