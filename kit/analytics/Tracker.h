#pragma once

#include <memory>
#include <string>

namespace runtime::extensions {
class AnalyticsTracker;
}

namespace kit::analytics {

// Screen views through the analytics extension.
class Tracker {
 public:
  Tracker() = delete;

  // Keeps the default tracker of a client for the id when the extension is supported; does
  // nothing otherwise.
  static void initialize(const std::string& trackerID);
  // Sends the screen view when a tracker exists; logs "[GA]:" and the page in every case.
  static void trackView(const std::string& page);
  static const std::shared_ptr<runtime::extensions::AnalyticsTracker>& tracker();
};

}  // namespace kit::analytics
