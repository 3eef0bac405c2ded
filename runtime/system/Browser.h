#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runtime::system {

// The system's web browser and the store's app-detail page. Only http and https addresses are
// opened, by starting xdg-open directly (no shell sees the address); anything else is refused
// and logged. The desktop has no store: such requests do nothing. In recording mode (headless
// runs, tests) requests are recorded instead of carried out.
class Browser {
 public:
  enum class Kind { WEB, STORE };
  struct Request {
    Kind kind = Kind::WEB;
    std::string target;
    bool accepted = false;
    bool operator==(const Request&) const = default;
  };

  // True when the address went to the browser (or, recording, would have).
  static bool openUrl(std::string_view url);
  static bool supportsStorePage() { return false; }
  static void openStorePage(std::string_view appId);

  static bool isWebAddress(std::string_view url);

  static void setRecording(bool recording);
  static const std::vector<Request>& requests();
  static void clearRequests();
};

}  // namespace runtime::system
