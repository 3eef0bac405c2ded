/*
 * Serves gallery thumbnails from small JPEG files, falling back to the full pictures. thumbnail()
 * looks for a kept copy, and otherwise loads the picture, shrinks it with fitted() and tries to
 * keep the result. keptCopy() gives the file name for both reading and writing, and keepOnly()
 * uses the same names to tell which copies are still wanted. The name pattern in isKeptCopy() must
 * change together with keptCopy(), or old copies would no longer be swept.
 */
#include "game/ThumbnailCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <regex>
#include <set>
#include <span>
#include <system_error>
#include <utility>

#include "runtime/render/ImageDecoder.h"
#include "runtime/render/JpegEncoder.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"

namespace game {

namespace {

using runtime::render::Image;
using runtime::system::Diagnostics;
using runtime::system::Files;

constexpr std::size_t MAX_KEPT_BYTES = 1u << 20;

// "<number>-<size>-<time>.jpg"; only such files are the cache's own.
bool isKeptCopy(const std::string& name) {
  static const std::regex PATTERN("[0-9]+-[0-9]+-[0-9]+\\.jpg");
  return std::regex_match(name, PATTERN);
}

}  // namespace

ThumbnailCache::ThumbnailCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path ThumbnailCache::keptCopy(const SavedPictures::Picture& picture) const {
  // Picture 2 of 150000 bytes changed at 1700000000000000000 gives
  // "2-150000-1700000000000000000.jpg". An edited picture gets a new name, so its old copy is not
  // found again.
  return folder_ / (std::to_string(picture.number) + "-" + std::to_string(picture.size) + "-" +
                    std::to_string(picture.changed) + ".jpg");
}

Image ThumbnailCache::fitted(const Image& picture, int width, int height) {
  // The tighter side decides: 1000 x 200 into 168 x 126 compares 0.168 with 0.63 and takes 0.168,
  // giving 168 x 34 after rounding 33.6. The lower bound of 1 keeps a very long, thin picture from
  // rounding to no height at all.
  const double scale = std::min(static_cast<double>(width) / picture.width(),
                                static_cast<double>(height) / picture.height());
  Image small(std::max(1, static_cast<int>(std::lround(picture.width() * scale))),
              std::max(1, static_cast<int>(std::lround(picture.height() * scale))));
  cairo_t* cr = cairo_create(small.surface());
  // Scaled from the rounded size, not by `scale`, so the picture reaches every edge: in that
  // example the height uses 34 / 200 = 0.17.
  cairo_scale(cr, static_cast<double>(small.width()) / picture.width(),
              static_cast<double>(small.height()) / picture.height());
  cairo_set_source_surface(cr, picture.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Cairo may hold drawing back; flushing completes it before the pixels are read directly.
  cairo_surface_flush(small.surface());
  return small;
}

std::optional<Image> ThumbnailCache::thumbnail(const SavedPictures::Picture& picture) const {
  const std::filesystem::path kept = folder_.empty() ? "" : keptCopy(picture);
  // A copy that cannot be read or decoded is no failure: control falls through to the full
  // picture, and the new copy replaces the bad one.
  if (!kept.empty() && Files::exists(kept)) {
    try {
      const auto bytes = Files::read(kept, MAX_KEPT_BYTES);
      return runtime::render::ImageDecoder(WIDTH, HEIGHT)
          .decode(std::span<const std::uint8_t>(bytes.data()));
    } catch (const std::exception& error) {
      Diagnostics::report("the gallery makes again its copy " + kept.string() + ": " +
                          error.what());
    }
  }
  auto whole = SavedPictures::load(picture);
  // Nothing is kept for an unreadable picture, so it is tried again on the next call.
  if (!whole) return std::nullopt;
  Image small = fitted(*whole, WIDTH, HEIGHT);
  if (kept.empty()) return small;
  try {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    Files::replace(kept, runtime::render::JpegEncoder(QUALITY).encode(small));
  } catch (const std::exception& error) {
    // Shown all the same; made again next time.
    Diagnostics::report("the gallery cannot keep " + kept.string() + ": " + error.what());
  }
  return small;
}

void ThumbnailCache::keepOnly(const std::vector<SavedPictures::Picture>& pictures) const {
  if (folder_.empty()) return;
  std::set<std::string> wanted;
  for (const auto& picture : pictures) wanted.insert(keptCopy(picture).filename().string());
  std::error_code error;
  std::filesystem::directory_iterator entries(folder_, error);
  if (error) return;
  for (const auto end = std::filesystem::directory_iterator(); entries != end;
       entries.increment(error)) {
    if (error) return;
    const std::string name = entries->path().filename().string();
    // A failed removal does not end the sweep, since increment() overwrites `error` before it is
    // tested. Files with other names are left in place.
    if (isKeptCopy(name) && !wanted.contains(name)) std::filesystem::remove(entries->path(), error);
  }
}

}  // namespace game
