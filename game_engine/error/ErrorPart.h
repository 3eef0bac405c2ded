#pragma once

#include <string>
#include <string_view>

namespace game_engine::error {

// One part of an engine error message: its text, with names in double quotation marks.
class ErrorPart {
 public:
  static constexpr std::string_view SEPARATOR = " ";

  virtual ~ErrorPart() = default;

  const std::string& msg() const { return text_; }

 protected:
  ErrorPart() = default;
  explicit ErrorPart(std::string text) : text_(std::move(text)) {}

  static std::string quote(std::string_view name);

  std::string text_;
};

}  // namespace game_engine::error
