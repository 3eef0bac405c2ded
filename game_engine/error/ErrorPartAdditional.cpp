#include "game_engine/error/ErrorPartAdditional.h"

#include "runtime/display/MovieClip.h"

namespace game_engine::error {

// The text is taken unchanged, so it has to bring its own leading blank, as the constants of this
// class do.
ErrorPartAdditional::ErrorPartAdditional(std::string_view info) : ErrorPart(std::string(info)) {}

ErrorPartAdditional::ErrorPartAdditional(const runtime::display::MovieClip& on_frame)
    : ErrorPart(" on frame " + std::to_string(on_frame.currentFrame())) {}

}  // namespace game_engine::error
