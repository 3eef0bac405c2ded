#pragma once

#include <optional>
#include <string>

#include "game_engine/error/ErrorPart.h"

namespace game_engine::error {

// Name and type details: " named" and the name, or " containing string" and a part of the name;
// then " with type" and the qualified class name (after " and" when a name came before).
class ErrorPartProperties : public ErrorPart {
 public:
  // The type is a qualified class name (util::ClassName).
  ErrorPartProperties(std::optional<std::string> name, std::optional<std::string> contained_name,
                      std::optional<std::string> type);

  const std::optional<std::string>& name() const { return name_; }
  const std::optional<std::string>& contained_name() const { return contained_name_; }
  const std::optional<std::string>& type() const { return type_; }

 private:
  std::optional<std::string> name_;
  std::optional<std::string> contained_name_;
  std::optional<std::string> type_;
};

}  // namespace game_engine::error
