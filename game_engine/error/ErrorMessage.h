#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "game_engine/error/ErrorPartAction.h"
#include "game_engine/error/ErrorPartAdditional.h"
#include "game_engine/error/ErrorPartProperties.h"
#include "game_engine/error/ErrrorPartSubject.h"

namespace runtime::display {
class DisplayObjectContainer;
}

namespace game_engine::error {

// A fatal engine error, composed from parts (or given as a finished text) behind a header of its
// type and code. Only its kinds are made; the base alone cannot be.
class ErrorMessage {
 public:
  static constexpr std::string_view TYPE_INTERNAL = "Internal";
  static constexpr std::string_view TYPE_DESIGN = "Design";

  static constexpr unsigned CODE_ABSTRACT_CLASS = 1;
  static constexpr unsigned CODE_SINGLETON_CLASS = 2;
  static constexpr unsigned CODE_INCOMPATIBLE_PARAMETERS = 3;
  static constexpr unsigned CODE_TRANS_INVALID_PARAMETER = 4;
  static constexpr unsigned CODE_PARAM_DEPENDENCY = 5;
  static constexpr unsigned CODE_NO_CHILD_NAMED = 100;
  static constexpr unsigned CODE_NO_CHILD_TYPE = 101;
  static constexpr unsigned CODE_NO_CHILD_NAMED_TYPE = 102;
  static constexpr unsigned CODE_INVALID_COMPOENENT_PARAMETER = 103;
  static constexpr unsigned CODE_UNIT_INVALID_COMPOENENT_PARAMETER = 104;
  static constexpr unsigned CODE_NO_CHILD_CONTAINING_NAME = 105;
  static constexpr unsigned CODE_NO_CHILD_CONTAINING_NAME_TYPE = 106;
  static constexpr unsigned CODE_INVALID_LOCATION = 107;

  virtual ~ErrorMessage() = default;

  const std::string& type() const { return type_; }
  unsigned code() const { return code_; }
  const std::optional<ErrrorPartSubject>& subject() const { return subject_; }
  const std::optional<ErrorPartAction>& action() const { return action_; }
  const std::optional<ErrorPartProperties>& prop() const { return prop_; }
  const std::optional<ErrorPartAdditional>& add() const { return add_; }

  // ">>> Error [Type: t] [Code: c] " and the finished text or the parts, then ".".
  std::string msg() const;

 protected:
  ErrorMessage(std::string_view type, unsigned code);

  // The parts of a child missing from a clip of the game's build: the container (by its display
  // name if objectNamed) expects a child of the name and the type, where given, and, if onFrame,
  // the frame the container stands on (for a timeline clip).
  void describeMissingChild(const runtime::display::DisplayObjectContainer& container,
                            std::optional<std::string> name, const std::type_info* type,
                            bool objectNamed, bool onFrame);

  std::string type_;
  unsigned code_;
  std::optional<ErrrorPartSubject> subject_;
  std::optional<ErrorPartAction> action_;
  std::optional<ErrorPartProperties> prop_;
  std::optional<ErrorPartAdditional> add_;
  // Replaces the four parts when set.
  std::optional<std::string> error_msg_;
};

}  // namespace game_engine::error
