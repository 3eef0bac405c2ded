#pragma once

#include <string>

#include "resources/Res.h"
#include "runtime/value/Value.h"

namespace kit::ads {

// The app's ad configuration from the publisher's ad server, requested by the managed id. The
// handle takes over its load's completion, parses the reply and completes again 500 ms later;
// an empty reply or one that is not JSON never completes.
class AdConfig : public resources::Res {
 public:
  static constexpr const char* PATH = "/ad/get-app-sspad.php?i={0}&o={1}&l={2}&v={3}";
  static constexpr double COMPLETE_DELAY_MS = 500;

  // The request templates for devices in China and elsewhere; empty means the publisher's base
  // address of the settings followed by PATH.
  static std::string apiCN;
  static std::string apiEN;

  // The request URL of a managed id: the template with the id, the system's description, its
  // language code as reported and the app's version number, each percent-encoded.
  static std::string requestUrl(const std::string& id);

  explicit AdConfig(const std::string& name);

  // The parsed reply; none until it is parsed.
  runtime::value::Value json;

 protected:
  void completeHandler(runtime::events::Event& event) override;
};

}  // namespace kit::ads
