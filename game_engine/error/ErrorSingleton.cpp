/*
 * Builds an internal error that names the class and says it implements singleton and thus cannot
 * be directly instantiated. No properties part is set.
 */
#include "game_engine/error/ErrorSingleton.h"

#include "game_engine/error/EPSObjectClass.h"

namespace game_engine::error {

ErrorSingleton::ErrorSingleton(const std::type_info& type)
    : ErrorMessage(TYPE_INTERNAL, CODE_SINGLETON_CLASS) {
  subject_ = EPSObjectClass(type);
  action_ = ErrorPartAction(ErrorPartAction::VERB_IMPLEMENTS_SINGLETON);
  add_ = ErrorPartAdditional(ErrorPartAdditional::CANNOT_DIRECTLY_INST);
}

}  // namespace game_engine::error
