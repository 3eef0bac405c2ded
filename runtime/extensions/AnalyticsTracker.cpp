/*
 * Turns each screen view into one form post, using the endpoint and ids fixed at construction.
 * Nothing comes back to the caller, neither a result nor a failure.
 */
#include "runtime/extensions/AnalyticsTracker.h"

#include <memory>

#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLVariables.h"

namespace runtime::extensions {

AnalyticsTracker::AnalyticsTracker(std::string endpoint, std::string trackingId,
                                   std::string clientId)
    : endpoint_(std::move(endpoint)),
      trackingId_(std::move(trackingId)),
      clientId_(std::move(clientId)) {}

// Every call builds its own request and loader, so views sent in quick succession do not disturb
// one another.
void AnalyticsTracker::trackScreenView(const std::string& screenName) const {
  net::URLVariables fields;
  fields.set("v", "1");
  fields.set("tid", trackingId_);
  fields.set("cid", clientId_);
  fields.set("t", "screenview");
  fields.set("cd", screenName);
  net::URLRequest request(endpoint_);
  request.method = net::URLRequestMethod::POST;
  // The fields are moved out here, so set any further ones above.
  request.data = std::move(fields);
  // A loader in flight keeps itself alive until its load ends.
  std::make_shared<net::URLLoader>()->load(request);
}

}  // namespace runtime::extensions
