#pragma once

#include <memory>
#include <string>

#include "runtime/extensions/AnalyticsTracker.h"

namespace runtime::extensions {

// Our analytics extension: screen views go to a collection endpoint (an http(s) URL) by form
// post. It is supported only while an endpoint is set; without one the app sends nothing.
class AnalyticsExtension {
 public:
  // The name of the shared-storage record that keeps the device's client id.
  static constexpr const char* CLIENT_RECORD = "analytics-client";

  AnalyticsExtension() = delete;

  static bool isSupported();
  // An empty endpoint switches the extension off.
  static void setEndpoint(std::string endpoint);
  static const std::string& endpoint();

  // The default tracker of a client for the tracking id; null when not supported. The client
  // id is made once per device and kept in shared storage (per run when storage fails).
  static std::shared_ptr<AnalyticsTracker> defaultTracker(const std::string& trackingId);
};

}  // namespace runtime::extensions
