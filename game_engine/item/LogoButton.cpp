/*
 * Tries the outgoing link on a click; only a false result is logged, under the button's own zone.
 */
#include "game_engine/item/LogoButton.h"

#include "game_engine/core/LinkService.h"
#include "game_engine/core/Logger.h"

namespace game_engine::item {

void LogoButton::clickFunction() {
  if (!core::LinkService::openOutgoing(LOGO_ZONE)) {
    core::Logger::logClick(button()->zone(), LOGO_ZONE);
  }
}

}  // namespace game_engine::item
