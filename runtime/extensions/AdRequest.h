#pragma once

#include <string>
#include <utility>
#include <vector>

namespace runtime::extensions {

// One request an ad network received: the operation and its keys, with the audience every
// request carries: whether the app is directed at children and the highest content rating of
// the ads it may show, so that networks serve only ads fit for its players.
struct AdRequest {
  std::string network;
  std::string operation;
  std::vector<std::pair<std::string, std::string>> keys;
  bool childDirected = true;
  std::string maxAdContentRating = "G";

  // "[AdMob] loadInterstitial key=abc showOnLoad=false childDirected=true maxAdContentRating=G"
  std::string toText() const;
};

}  // namespace runtime::extensions
