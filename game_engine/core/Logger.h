#pragma once

#include <string>
#include <string_view>

#include "game_engine/core/Messenger.h"
#include "runtime/value/Object.h"

namespace game_engine::core {

// Posts the game's button clicks to the studio's logging server, form-encoded; the reply is
// ignored and a failure only noted in the trace.
class Logger : public runtime::value::Object {
 public:
  static constexpr std::string_view SCRIPT_PATH = "/logging/log_script.php";
  static constexpr std::string_view FIELD_GAME_NAME = "game_name";
  static constexpr std::string_view FIELD_DOMAIN_URL = "domain_url";
  static constexpr std::string_view FIELD_BUTTON_NAME = "button_name";
  static constexpr std::string_view FIELD_GAME_ZONE = "game_zone";
  static constexpr const char* IO_ERROR_TEXT = "Received IOErrorEvent";

  Logger(std::string gameName, std::string domainUrl);

  // The logging server (scheme, host, optional port), which the program sets at start-up; the
  // engine has no address of its own. Empty: nowhere, and log() fails.
  static void setServerAddress(std::string address);
  static const std::string& serverAddress();

  // The registered logger's log(), if Globals holds one.
  static void logClick(std::string_view zone, std::string_view buttonName);

  // Sends the report; false when the request could not be started.
  bool log(std::string_view zone, std::string_view buttonName) const;

  const std::string& gameName() const { return gameName_; }
  const std::string& domainUrl() const { return domainUrl_; }

 private:
  static std::string& server();

  std::string gameName_;
  std::string domainUrl_;
  Messenger messenger_{"Logger"};
};

}  // namespace game_engine::core
