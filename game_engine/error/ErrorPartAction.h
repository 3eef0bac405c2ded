#pragma once

#include <string>
#include <string_view>

#include "game_engine/error/ErrorPart.h"

namespace game_engine::error {

// What the subject does or expects: a blank and the verb, then a blank and the complement if
// there is one.
class ErrorPartAction : public ErrorPart {
 public:
  static constexpr std::string_view VERB_EXPECTS = "expects";
  static constexpr std::string_view VERB_HAS = "has";
  static constexpr std::string_view VERB_IS_ABSTRACT = "is abstract";
  static constexpr std::string_view VERB_IMPLEMENTS_SINGLETON = "implements singleton";
  static constexpr std::string_view COMP_CHILD = "a child";
  static constexpr std::string_view COMP_METHOD = "a method";
  static constexpr std::string_view COMP_COMPONENT_PARAMETER = "a component parameter";

  explicit ErrorPartAction(std::string_view verb, std::string_view comp = {});

  const std::string& verb() const { return verb_; }
  const std::string& comp() const { return comp_; }

 private:
  std::string verb_;
  std::string comp_;
};

}  // namespace game_engine::error
