/*
 * Turns a button click into a POST of four form fields. The server address is shared by all
 * loggers, while the game name and domain belong to each instance. Clicks come in through
 * logClick(), which does nothing when no logger is registered, and the address has to be set
 * before them because log() sends nothing without it.
 */
#include "game_engine/core/Logger.h"

#include <exception>
#include <memory>

#include "game_engine/core/Globals.h"
#include "runtime/events/Event.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/SecurityErrorEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLVariables.h"

namespace game_engine::core {

Logger::Logger(std::string gameName, std::string domainUrl)
    : gameName_(std::move(gameName)), domainUrl_(std::move(domainUrl)) {}

std::string& Logger::server() {
  static std::string address;
  return address;
}

void Logger::setServerAddress(std::string address) {
  // SCRIPT_PATH starts with a slash, so one at the end is dropped: "host/" becomes "host". Just
  // one is removed.
  if (address.ends_with('/')) address.pop_back();
  server() = std::move(address);
}

const std::string& Logger::serverAddress() { return server(); }

void Logger::logClick(std::string_view zone, std::string_view buttonName) {
  if (const std::shared_ptr<Logger> logger = Globals::getLogger()) logger->log(zone, buttonName);
}

bool Logger::log(std::string_view zone, std::string_view buttonName) const {
  if (server().empty()) return false;
  runtime::net::URLVariables fields;
  fields.set(FIELD_BUTTON_NAME, std::string(buttonName));
  fields.set(FIELD_DOMAIN_URL, domainUrl_);
  fields.set(FIELD_GAME_NAME, gameName_);
  fields.set(FIELD_GAME_ZONE, std::string(zone));
  runtime::net::URLRequest request(server() + std::string(SCRIPT_PATH));
  request.method = runtime::net::URLRequestMethod::POST;
  request.data = fields;

  // The loader keeps itself alive while the load is in flight.
  auto loader = std::make_shared<runtime::net::URLLoader>();
  // The handlers can run after this logger is gone, so they capture a copy of the messenger
  // instead of this.
  const Messenger messenger = messenger_;
  auto failed = [messenger](runtime::events::Event&) { messenger.show(IO_ERROR_TEXT); };
  loader->addEventListener(runtime::events::IOErrorEvent::IO_ERROR, failed);
  // A refused address fails like an unreachable one.
  loader->addEventListener(runtime::events::SecurityErrorEvent::SECURITY_ERROR, failed);
  try {
    loader->load(request);
  } catch (const std::exception&) {
    // A failure reported through the events does not change the result.
    return false;
  }
  // Says that the load was started, not that the server received it.
  messenger_.webConsoleShow("Logged [" + gameName_ + "] [" + domainUrl_ + "] [" +
                            std::string(zone) + "] [" + std::string(buttonName) + "]");
  return true;
}

}  // namespace game_engine::core
