/*
 * Keeps one snapshot per services context, stamps it with a watermark and saves or shares it.
 * initialize() should come before snap(), which stamps only with a watermark that already exists.
 * Saving and sharing then work on that snapshot until clear() or the next snap() disposes it.
 * Sharing scales it into a separate picture, so the snapshot itself keeps its full size.
 */
#include "kit/services/ShareUtil.h"

#include <algorithm>
#include <exception>

#include "kit/services/SocialShare.h"
#include "resources/i18n.h"
#include "runtime/display/BitmapData.h"
#include "runtime/render/PngEncoder.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Files.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/PhotoAlbum.h"
#include "runtime/system/SaveFile.h"
#include "shell/log/debug.h"
#include "shell/settings/Screen.h"
#include "shell/settings/SystemUtil.h"

namespace kit::services {

using runtime::display::BitmapData;

namespace {

struct Statics {
  std::shared_ptr<BitmapData> watermark;
  std::shared_ptr<BitmapData> bitmapToShare;
  std::shared_ptr<BitmapData> content;
  bool fbInitialized = false;
  std::unique_ptr<runtime::system::PhotoAlbum> album;
};

Statics& statics() { return runtime::services::ServicesContext::state<Statics>(); }

// Turns an empty maker or a thrown std::exception into null, so that initialize() goes on without
// a watermark.
std::shared_ptr<BitmapData> make(const ShareUtil::PictureMaker& maker) {
  try {
    return maker ? maker() : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

void ShareUtil::initialize(const PictureMaker& watermark, const PictureMaker& doubleWatermark) {
  Statics& s = statics();
  // Only a missing watermark is made, so a maker that failed is tried again on the next call. A
  // width of 769 still takes the single-size one, 770 the double.
  if (!s.watermark) {
    s.watermark =
        make(shell::settings::Screen::STAGE_WIDTH > DOUBLE_WATERMARK_ABOVE ? doubleWatermark
                                                                           : watermark);
    if (!s.watermark) shell::log::debug("no watermark");
  }
  if (!s.album) s.album = std::make_unique<runtime::system::PhotoAlbum>();
  if (shell::settings::SystemUtil::language() != "zh-cn" && !s.fbInitialized) {
    SocialShare::getInstance().init();
    // Records that init() was called, not that Facebook works; it keeps the listeners from being
    // added twice.
    s.fbInitialized = true;
  }
}

void ShareUtil::snap(std::shared_ptr<BitmapData> picture) {
  Statics& s = statics();
  // Snapping the same picture again must not dispose it, since it stays in use.
  if (s.bitmapToShare && s.bitmapToShare != picture) s.bitmapToShare->dispose();
  s.bitmapToShare = std::move(picture);
  if (!s.bitmapToShare || !s.watermark) return;
  const BitmapData& mark = *s.watermark;
  // Stamps the caller's picture itself, at the bottom left: a 960-high picture and a 60-high mark
  // give x 5 and y 960 - 60 - 5 = 895.
  s.bitmapToShare->copyPixels(
      mark, mark.rect(),
      {static_cast<double>(WATERMARK_MARGIN),
       static_cast<double>(s.bitmapToShare->height() - mark.height() - WATERMARK_MARGIN)},
      true);
}

bool ShareUtil::saveLocal() {
  Statics& s = statics();
  if (!s.bitmapToShare) return false;
  if (runtime::system::PhotoAlbum::supportsAddBitmapData()) {
    // Covers a save made without initialize().
    if (!s.album) s.album = std::make_unique<runtime::system::PhotoAlbum>();
    const auto added = s.album->addBitmapData(*s.bitmapToShare);
    if (!added.saved) {
      shell::log::debug("[ShareUtil] the picture could not be added to the album:", added.error);
      return false;
    }
    runtime::system::NativeDialog::show(resources::i18n("提示"),
                                        resources::i18n("已经将照片保存到您的相册"),
                                        {runtime::system::NativeDialog::DEFAULT_BUTTON});
    return true;
  }
  const auto saved = runtime::system::SaveFile::save(
      runtime::render::PngEncoder::encode(s.bitmapToShare->image()));
  if (!saved.saved) shell::log::debug("[ShareUtil] the picture could not be saved:", saved.error);
  return saved.saved;
}

void ShareUtil::share() {
  Statics& s = statics();
  if (!s.bitmapToShare) return;
  // A copy of this snapshot's own size each time, so a larger later snapshot is not cut.
  const BitmapData& picture = *s.bitmapToShare;
  // 640 x 960 becomes 384 x 576. Fractions are cut off, and a 1-pixel side, which would come to 0,
  // is kept at 1.
  s.content = std::make_shared<BitmapData>(
      std::max(1, static_cast<int>(picture.width() * SHARE_SCALE)),
      std::max(1, static_cast<int>(picture.height() * SHARE_SCALE)), false, 0xFF000000);
  runtime::geom::Matrix scale;
  scale.scale(SHARE_SCALE, SHARE_SCALE);
  s.content->draw(picture, scale);
  if (shell::settings::SystemUtil::language() == "zh-cn") {
    try {
      runtime::system::Files::write(runtime::system::Files::inStorageDirectory(SHARED_FILE),
                                    runtime::render::PngEncoder::encode(s.content->image()));
    } catch (const std::exception& e) {
      shell::log::debug("[ShareUtil] the shared picture could not be written:", e.what());
    }
    // On zh-cn the file is the whole result: nothing is posted, and a failed write is only logged.
    return;
  }
  SocialShare::getInstance().postPhotoFacebook(resources::i18n(SHARE_TEXT), s.content, [] {});
}

void ShareUtil::clear() {
  Statics& s = statics();
  // Anyone still holding the snapshot pointer is left with a disposed picture; the watermark and
  // the last shared copy stay.
  if (s.bitmapToShare) s.bitmapToShare->dispose();
  s.bitmapToShare = nullptr;
}

const std::shared_ptr<BitmapData>& ShareUtil::snapshot() { return statics().bitmapToShare; }
const std::shared_ptr<BitmapData>& ShareUtil::watermark() { return statics().watermark; }
const std::shared_ptr<BitmapData>& ShareUtil::content() { return statics().content; }
bool ShareUtil::fbInitialized() { return statics().fbInitialized; }

}  // namespace kit::services
