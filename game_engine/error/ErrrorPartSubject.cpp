#include "game_engine/error/ErrrorPartSubject.h"

namespace game_engine::error {

// Starts without a blank, unlike the other parts, because the message header already ends in one.
ErrrorPartSubject::ErrrorPartSubject(std::string_view label, std::string_view name)
    : ErrorPart(std::string(label) + std::string(SEPARATOR) + quote(name)) {}

}  // namespace game_engine::error
