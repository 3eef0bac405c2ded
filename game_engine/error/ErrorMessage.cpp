/*
 * Holds an error's type, code and optional parts, and joins them into one line of text.
 */
#include "game_engine/error/ErrorMessage.h"

#include "game_engine/error/EPSObjectClass.h"
#include "game_engine/util/ClassName.h"
#include "runtime/display/MovieClip.h"

namespace game_engine::error {

ErrorMessage::ErrorMessage(std::string_view type, unsigned code) : type_(type), code_(code) {}

// A missing name or a null type is passed on as absent, so one method serves searches by name, by
// type or by both.
void ErrorMessage::describeMissingChild(const runtime::display::DisplayObjectContainer& container,
                                        std::optional<std::string> name, const std::type_info* type,
                                        bool objectNamed, bool onFrame) {
  subject_ = EPSObjectClass(container, objectNamed);
  action_ = ErrorPartAction(ErrorPartAction::VERB_EXPECTS, ErrorPartAction::COMP_CHILD);
  prop_ = ErrorPartProperties(std::move(name), std::nullopt,
                              type ? std::optional(util::ClassName::of(*type)) : std::nullopt);
  const auto* clip = dynamic_cast<const runtime::display::MovieClip*>(&container);
  // Only a movie clip has a frame to report; for other containers onFrame has no effect.
  if (onFrame && clip) add_ = ErrorPartAdditional(*clip);
}

// A complete error_msg_ wins over the parts. The parts are joined without separators, so each has
// to bring its own spacing.
std::string ErrorMessage::msg() const {
  std::string text = ">>> Error [Type: " + type_ + "] " + "[Code: " + std::to_string(code_) + "] ";
  if (error_msg_) {
    text += *error_msg_;
  } else {
    if (subject_) text += subject_->msg();
    if (action_) text += action_->msg();
    if (prop_) text += prop_->msg();
    if (add_) text += add_->msg();
  }
  return text + ".";
}

}  // namespace game_engine::error
