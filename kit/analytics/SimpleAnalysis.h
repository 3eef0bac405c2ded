#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/events/Lifetime.h"
#include "runtime/events/Listener.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLVariables.h"

namespace runtime::system {
class SharedObject;
}

namespace kit::analytics {

// Counts the launches on the device in a record of local shared storage and reports each
// launch once to the publisher's analysis endpoint. The count is written before the report
// goes out, so a launch whose report is lost (no network, the app killed) is reported with
// the next one; an acknowledging reply (a number above 0) resets the unreported count.
class SimpleAnalysis {
 public:
  static constexpr const char* ENDPOINT_PATH = "/ad/analysis.php";

  static SimpleAnalysis& getInstance();

  ~SimpleAnalysis();
  SimpleAnalysis(const SimpleAnalysis&) = delete;
  SimpleAnalysis& operator=(const SimpleAnalysis&) = delete;

  // Counts this launch under the record "com.tavo." (Chinese devices) or "com.quilo", then
  // name and id without separators, and sends the report. Meant to be called once per launch.
  void setAnalytics(const std::string& id, const std::string& name);

  // From the record; valid after setAnalytics.
  bool newUser() const;
  std::int64_t playTimes() const;

  // The managed id given to setAnalytics.
  static const std::string& APP_ID();
  // The record's name for an id and a name part on this device.
  static std::string recordName(const std::string& id, const std::string& name);
  const std::shared_ptr<runtime::system::SharedObject>& SO() const { return record_; }
  const runtime::net::URLRequest& request() const { return request_; }

 private:
  SimpleAnalysis();
  void onReply(runtime::events::Event& event);
  void onError(runtime::events::Event& event);

  runtime::net::URLRequest request_;
  runtime::net::URLVariables variables_;
  std::shared_ptr<runtime::net::URLLoader> loader_;
  std::shared_ptr<runtime::system::SharedObject> record_;
  std::vector<runtime::events::ListenerRef> listeners_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace kit::analytics
