/*
 * Cuts one shared sheet into icons for the first SHOWN_ENTRIES entries, and opens an entry's link
 * when it is clicked. Entries list themselves in construction order, and that order decides the
 * cell each one gets. The first to be built starts the only load; a frame after the sheet arrives
 * commit() cuts the cells and setIcon() scales and clips them.
 */
#include "kit/promotion/PromotionEntryNative.h"

#include <algorithm>

#include "kit/promotion/CrossPromotionConfig.h"
#include "kit/promotion/ParentalGate.h"
#include "resources/ImageRes.h"
#include "resources/ResLoaderNames.h"
#include "resources/ResManager.h"
#include "resources/callLater.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Browser.h"

namespace kit::promotion {

namespace {

struct Statics {
  std::vector<PromotionEntryNative*> bitmaps;
  bool imageLoading = false;
};

Statics& statics() { return runtime::services::ServicesContext::state<Statics>(); }

}  // namespace

PromotionEntryNative::PromotionEntryNative(std::string textureURL, std::string link, bool)
    : link_(std::move(link)) {
  addEventListener(
      runtime::events::MouseEvent::CLICK,
      runtime::events::Listener::bind(lifetime_, [this](runtime::events::Event&) { onClick(); }));
  statics().bitmaps.push_back(this);
  if (statics().imageLoading) return;
  statics().imageLoading = true;
  resources::ResManager::getResAsync(
      textureURL,
      [](const std::shared_ptr<resources::Res>& res) {
        auto sheet = std::static_pointer_cast<resources::ImageRes>(res)->bitmapData;
        // A frame later, so every entry of the list exists.
        resources::callLater([sheet] {
          // Checked here, not on arrival, because the sheet may be disposed during the wait.
          if (sheet && !sheet->disposed()) commit(*sheet);
        });
      },
      resources::ResLoaderNames::Double,
      [](const std::string& name) { return std::make_shared<resources::ImageRes>(name); });
}

// commit() goes through the raw pointers in this list, so an entry must leave it when destroyed.
PromotionEntryNative::~PromotionEntryNative() { std::erase(statics().bitmaps, this); }

const std::vector<PromotionEntryNative*>& PromotionEntryNative::bitmaps() {
  return statics().bitmaps;
}

bool PromotionEntryNative::imageLoading() { return statics().imageLoading; }

void PromotionEntryNative::commit(const runtime::display::BitmapData& source) {
  const std::vector<PromotionEntryNative*> entries = statics().bitmaps;
  const int count = std::min<int>(static_cast<int>(entries.size()), SHOWN_ENTRIES);
  for (int i = 0; i < count; ++i) {
    // Opaque white under the sheet: a sheet smaller than its cells leaves white.
    auto picture = std::make_shared<runtime::display::BitmapData>(CELL, CELL, false, 0xFFFFFFFF);
    runtime::geom::Matrix shift;
    // The negative shift brings the entry's cell to the origin; the picture is one cell in size,
    // so the rest of the sheet falls outside it.
    shift.translate(-CELL * (i % CELLS_ACROSS), -CELL * (i / CELLS_ACROSS));
    picture->draw(source, shift);
    entries[i]->setIcon(std::move(picture));
  }
}

void PromotionEntryNative::setIcon(std::shared_ptr<runtime::display::BitmapData> picture) {
  if (icon_) removeChild(icon_.get());
  if (clip_) removeChild(clip_.get());
  // The old icon, clip and scale go first, because setHeight() below works from the size of what
  // the sprite holds. For the same reason the new clip is added only after it.
  setScaleX(1);
  setScaleY(1);
  icon_ = std::make_shared<runtime::display::Bitmap>(std::move(picture), true);
  addChild(icon_);
  setHeight(HEIGHT);
  setScaleX(scaleY());
  // The icon starts ICON_LEFT sheet pixels into its cell and measures ICON_WIDTH by
  // ICON_HEIGHT once scaled.
  const double scale = scaleY();
  icon_->setX(-ICON_LEFT);
  clip_ = std::make_shared<runtime::display::Shape>();
  clip_->graphics().beginFill(0xFFFFFF);
  // The clip is drawn in unscaled units: at a scale of 0.5 it is twice ICON_WIDTH wide and shows
  // at ICON_WIDTH.
  clip_->graphics().drawRect(0, 0, ICON_WIDTH / scale, ICON_HEIGHT / scale);
  clip_->graphics().endFill();
  addChild(clip_);
  icon_->setMask(clip_);
}

void PromotionEntryNative::onClick() {
  // The link is copied into the callback, since the answer may come after the entry is gone.
  ParentalGate::ask(*this, [link = link_] {
    if (CrossPromotionConfig::isWebAddress(link)) {
      runtime::system::Browser::openUrl(link);
    } else {
      runtime::system::Browser::openStorePage(link);
    }
  });
}

}  // namespace kit::promotion
