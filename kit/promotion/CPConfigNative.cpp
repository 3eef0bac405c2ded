/*
 * Supplies the entry type for the promotion list: the inherited loading calls createEntry for each
 * link, passing the same sheet address every time.
 */
#include "kit/promotion/CPConfigNative.h"

#include "kit/promotion/PromotionEntryNative.h"

namespace kit::promotion {

CPConfigNative::CPConfigNative(std::string path) : CrossPromotionConfig(std::move(path)) {}

CrossPromotionConfig::Entry CPConfigNative::createEntry(const std::string& textureURL,
                                                        const std::string& link) {
  return std::make_shared<PromotionEntryNative>(textureURL, link, true);
}

}  // namespace kit::promotion
