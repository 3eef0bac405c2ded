/*
 * Builds an internal error out of all four message parts. For a method "f" the text after the
 * subject reads: has a method named "f" that received incompatible parameters.
 */
#include "game_engine/error/ErrorMethodIncompatibleParameters.h"

#include <typeinfo>

#include "game_engine/error/EPSObjectClass.h"
#include "runtime/value/Object.h"

namespace game_engine::error {

ErrorMethodIncompatibleParameters::ErrorMethodIncompatibleParameters(
    const runtime::value::Object& object, std::string_view method)
    : ErrorMessage(TYPE_INTERNAL, CODE_INCOMPATIBLE_PARAMETERS) {
  // Object has to be a complete type for typeid, hence the include of its header.
  subject_ = EPSObjectClass(typeid(object));
  action_ = ErrorPartAction(ErrorPartAction::VERB_HAS, ErrorPartAction::COMP_METHOD);
  prop_ = ErrorPartProperties(std::string(method), std::nullopt, std::nullopt);
  add_ = ErrorPartAdditional(ErrorPartAdditional::INC_PARAMS);
}

}  // namespace game_engine::error
