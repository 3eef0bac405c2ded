/*
 * Fills in subject, action and addition for the given class and leaves error_msg_ alone, so that
 * msg() joins these parts.
 */
#include "game_engine/error/ErrorAbstractClass.h"

#include "game_engine/error/EPSObjectClass.h"

namespace game_engine::error {

ErrorAbstractClass::ErrorAbstractClass(const std::type_info& type)
    : ErrorMessage(TYPE_INTERNAL, CODE_ABSTRACT_CLASS) {
  subject_ = EPSObjectClass(type);
  action_ = ErrorPartAction(ErrorPartAction::VERB_IS_ABSTRACT);
  add_ = ErrorPartAdditional(ErrorPartAdditional::CANNOT_DIRECTLY_INST);
}

}  // namespace game_engine::error
