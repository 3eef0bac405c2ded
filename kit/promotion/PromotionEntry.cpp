/*
 * Builds the icon atlas that entries take their textures from, by one of two routes over shared
 * state. A merged entry takes its index at once and the first one loads the sheet for all; an
 * unmerged entry loads its own icon, gets its index in iconArrived() and adds to the composition,
 * which is copied into an atlas once arrived reaches unmerged. Both routes end in commit(), which
 * needs the atlas to be set. The gift-box atlas is separate and is built on first use.
 */
#include "kit/promotion/PromotionEntry.h"

#include "kit/promotion/AtlasClip.h"
#include "resources/ImageRes.h"
#include "resources/ResLoaderNames.h"
#include "resources/ResManager.h"
#include "resources/callLater.h"
#include "runtime/display/BitmapData.h"
#include "runtime/module/EmbeddedArt.h"
#include "runtime/services/ServicesContext.h"
#include "shell/log/debug.h"

namespace kit::promotion {

using runtime::display::TextureAtlas;
using runtime::module::EmbeddedArt;

namespace {

struct Statics {
  int merged = 0;
  int unmerged = 0;
  int arrived = 0;
  std::shared_ptr<runtime::display::BitmapData> composition;
  std::shared_ptr<TextureAtlas> atlas;
  std::shared_ptr<TextureAtlas> giftAtlas;
};

Statics& statics() { return runtime::services::ServicesContext::state<Statics>(); }

const TextureAtlas& giftAtlas() {
  Statics& s = statics();
  if (!s.giftAtlas) {
    s.giftAtlas = std::make_shared<TextureAtlas>(EmbeddedArt::picture(PromotionEntry::GIFT_ATLAS),
                                                 EmbeddedArt::text(PromotionEntry::GIFT_ATLAS_XML));
  }
  return *s.giftAtlas;
}

std::shared_ptr<runtime::display::BitmapData> blankComposition() {
  return std::make_shared<runtime::display::BitmapData>(
      PromotionEntry::COMPOSITION_SIDE, PromotionEntry::COMPOSITION_SIDE, false, 0xFFFFFFFF);
}

// Runs `then` only for a picture that exists and is not disposed; otherwise nothing is reported.
// The cast relies on the factory below making an ImageRes.
void loadPicture(const std::string& url,
                 std::function<void(const runtime::display::BitmapData&)> then) {
  resources::ResManager::getResAsync(
      url,
      [then = std::move(then)](const std::shared_ptr<resources::Res>& res) {
        auto picture = std::static_pointer_cast<resources::ImageRes>(res)->bitmapData;
        if (picture && !picture->disposed()) then(*picture);
      },
      resources::ResLoaderNames::Double,
      [](const std::string& name) { return std::make_shared<resources::ImageRes>(name); });
}

}  // namespace

PromotionEntry::PromotionEntry(std::string entryUrl, std::string entryLink, bool serverMerged)
    : url(std::move(entryUrl)),
      link(std::move(entryLink)),
      self_(std::make_shared<PromotionEntry*>(this)) {
  Statics& s = statics();
  if (serverMerged) {
    index_ = s.merged++;
    // Index 0 loads the sheet; later merged entries only take the next cell, and their url is not
    // loaded.
    if (*index_ > 0) return;
    loadPicture(url, [](const runtime::display::BitmapData& sheet) {
      // White where the sheet has no pixels, so all sixteen cells exist.
      auto picture = blankComposition();
      picture->draw(sheet);
      statics().atlas = std::make_shared<TextureAtlas>(std::move(picture));
      resources::callLater(&PromotionEntry::commit);
    });
    return;
  }
  shell::log::debug("to load:", url);
  ++s.unmerged;
  std::weak_ptr<PromotionEntry*> weak = self_;
  loadPicture(url, [weak](const runtime::display::BitmapData& icon) {
    if (auto self = weak.lock()) (*self)->iconArrived(icon);
  });
}

PromotionEntry::~PromotionEntry() = default;

void PromotionEntry::iconArrived(const runtime::display::BitmapData& icon) {
  Statics& s = statics();
  if (!s.composition) s.composition = blankComposition();
  index_ = s.arrived++;
  runtime::geom::Matrix at;
  // The sixth icon to arrive has index 5: column 5 % 4 = 1, row 5 / 4 = 1, so it is drawn at 256,
  // 256. The rectangle below limits it to that cell, so a larger icon does not spill over its
  // neighbours.
  at.translate(CELL * (*index_ % CELLS_ACROSS), CELL * (*index_ / CELLS_ACROSS));
  s.composition->draw(
      icon, at, true,
      runtime::geom::Rectangle{at.tx, at.ty, static_cast<double>(CELL), static_cast<double>(CELL)});
  if (s.arrived < s.unmerged) return;
  // The atlas gets a copy, so icons of entries made later can still be drawn into the composition
  // without changing this atlas.
  s.atlas = std::make_shared<TextureAtlas>(s.composition->clone());
  commit();
  dispatchEvent(runtime::events::Event(runtime::events::Event::COMPLETE));
}

void PromotionEntry::commit() {
  TextureAtlas& atlas = *statics().atlas;
  // All sixteen names are added whatever the number of entries; region "6" is the cell at 512,
  // 256.
  for (int i = 0; i < REGIONS; ++i) {
    const runtime::geom::Rectangle cell{static_cast<double>(CELL * (i % CELLS_ACROSS)),
                                        static_cast<double>(CELL * (i / CELLS_ACROSS)),
                                        static_cast<double>(CELL), static_cast<double>(CELL)};
    atlas.addRegion(std::to_string(i), cell);
  }
}

std::optional<TextureAtlas::Texture> PromotionEntry::getTexture() const {
  // An unmerged entry lacks an index until its icon arrives, even when an atlas from earlier
  // entries exists.
  if (!statics().atlas || !index_) return std::nullopt;
  return statics().atlas->getTexture(std::to_string(*index_));
}

std::optional<TextureAtlas::Texture> PromotionEntry::getMask(const std::string& name) {
  return giftAtlas().getTexture(name);
}

std::shared_ptr<AtlasClip> PromotionEntry::createGiftBox() {
  auto clip = std::make_shared<AtlasClip>(giftAtlas().getTextures(GIFT_BOX_PREFIX), GIFT_BOX_FPS);
  clip->play();
  return clip;
}

const std::shared_ptr<TextureAtlas>& PromotionEntry::atlas() { return statics().atlas; }

}  // namespace kit::promotion
