#pragma once

#include "kit/promotion/CrossPromotionConfig.h"

namespace kit::promotion {

// The app's cross-promotion list: its entries are display-tree entries (PromotionEntryNative).
class CPConfigNative : public CrossPromotionConfig {
 public:
  explicit CPConfigNative(std::string path);

 protected:
  Entry createEntry(const std::string& textureURL, const std::string& link) override;
};

}  // namespace kit::promotion
