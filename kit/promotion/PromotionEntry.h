#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/display/TextureAtlas.h"
#include "runtime/events/EventDispatcher.h"

namespace kit::promotion {

class AtlasClip;

// One promoted app for a GPU-drawn scene, its icon a region of a shared atlas. Merged entries
// share one sheet from the server and take their cells in order of construction; the others
// load an icon each, composed into a 1024 by 1024 picture in order of arrival, and the entry
// whose icon arrives last raises "complete" once the atlas exists. Either way the atlas has
// the regions "0" to "15", the 256 by 256 cells four to a row.
class PromotionEntry : public runtime::events::EventDispatcher {
 public:
  static constexpr int CELL = 256;
  static constexpr int CELLS_ACROSS = 4;
  static constexpr int REGIONS = 16;
  static constexpr int COMPOSITION_SIDE = 1024;
  static constexpr double GIFT_BOX_FPS = 24;
  // The embedded gift-box atlas: a picture symbol and its description, a data symbol.
  static constexpr const char* GIFT_ATLAS = "PromotionEntry.giftAtlas";
  static constexpr const char* GIFT_ATLAS_XML = "PromotionEntry.giftAtlasXml";
  static constexpr const char* GIFT_BOX_PREFIX = "giftbox";

  PromotionEntry(std::string url, std::string link, bool serverMerged = false);
  ~PromotionEntry() override;

  const std::string url;
  const std::string link;
  // The entry's cell; none for an unmerged entry until its icon has arrived.
  std::optional<int> index() const { return index_; }

  // The entry's region; none before the atlas exists.
  std::optional<runtime::display::TextureAtlas::Texture> getTexture() const;
  // A sub-image of the embedded atlas; none for an unknown name.
  static std::optional<runtime::display::TextureAtlas::Texture> getMask(const std::string& name);
  // The embedded atlas' "giftbox" frames as a clip at 24 frames per second, playing.
  static std::shared_ptr<AtlasClip> createGiftBox();

  static const std::shared_ptr<runtime::display::TextureAtlas>& atlas();

 private:
  static void commit();
  void iconArrived(const runtime::display::BitmapData& icon);

  std::optional<int> index_;
  // Expires with the entry, so loads finishing later find it gone.
  std::shared_ptr<PromotionEntry*> self_;
};

}  // namespace kit::promotion
