#pragma once

#include <string>
#include <utility>
#include <vector>

namespace runtime::extensions {

// One request an ad network received: the operation and its keys. Every request is marked as
// directed at children, so networks serve only ads fit for them.
struct AdRequest {
  std::string network;
  std::string operation;
  std::vector<std::pair<std::string, std::string>> keys;
  bool childDirected = true;

  // "[AdMob] loadInterstitial key=abc showOnLoad=false childDirected=true"
  std::string toText() const;
};

}  // namespace runtime::extensions
