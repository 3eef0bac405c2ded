#pragma once

#include <string>

namespace runtime::extensions {

// The default tracker of an analytics client: sends screen views as form posts of the
// measurement protocol (v=1, tid, cid, t=screenview, cd) to the extension's endpoint.
class AnalyticsTracker {
 public:
  AnalyticsTracker(std::string endpoint, std::string trackingId, std::string clientId);

  const std::string& trackingId() const { return trackingId_; }
  const std::string& clientId() const { return clientId_; }

  // Fire and forget: a view that cannot be delivered is dropped.
  void trackScreenView(const std::string& screenName) const;

 private:
  std::string endpoint_;
  std::string trackingId_;
  std::string clientId_;
};

}  // namespace runtime::extensions
