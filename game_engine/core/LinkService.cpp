/*
 * Holds one program-wide pointer through which the static calls reach whichever service was set
 * last. Setting a null pointer empties the slot again.
 */
#include "game_engine/core/LinkService.h"

#include "game_engine/error/Warning.h"

namespace game_engine::core {

namespace {

// Built on first use, so code that runs during another source file's static initialisation can
// already set or read it.
std::shared_ptr<LinkService>& slot() {
  static std::shared_ptr<LinkService> service;
  return service;
}

}  // namespace

void LinkService::setService(std::shared_ptr<LinkService> service) { slot() = std::move(service); }

const std::shared_ptr<LinkService>& LinkService::service() { return slot(); }

bool LinkService::openOutgoing(std::string_view zone) {
  if (const auto& service = slot()) return service->outgoing(zone);
  error::Warning::show(CLASS_NAME, "Outgoing link attempted while no link service is set");
  return false;
}

bool LinkService::open(std::string_view url) {
  if (const auto& service = slot()) return service->gotoURL(url);
  error::Warning::show(CLASS_NAME, "Link attempted while no link service is set");
  return false;
}

}  // namespace game_engine::core
