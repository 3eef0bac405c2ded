/*
 * Picks the finale's pictures out of a folder by their names and decodes them one at a time on
 * request. in() passes each entry's name through numberOf(), adds the size and time from the file
 * system and sorts the result, without opening a picture. load() then takes one of those entries
 * and reads the file; a failure there becomes a log line and an empty result, so a caller can go
 * on to the next picture.
 */
#include "game/SavedPictures.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <span>
#include <system_error>
#include <utility>

#include "game/FinaleScreen.h"
#include "runtime/render/ImageDecoder.h"
#include "runtime/render/ImageError.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "runtime/system/SaveFile.h"

namespace game {

namespace {

using runtime::system::Diagnostics;

// "plumerina.jpg" as the stem "plumerina" and the extension ".jpg".
std::string_view stem() {
  const std::string_view name = FinaleScreen::FILE_NAME;
  return name.substr(0, name.rfind('.'));
}

std::string_view extension() {
  const std::string_view name = FinaleScreen::FILE_NAME;
  return name.substr(name.rfind('.'));
}

}  // namespace

std::optional<int> SavedPictures::numberOf(std::string_view fileName) {
  if (!fileName.starts_with(stem()) || !fileName.ends_with(extension())) return std::nullopt;
  // The subtraction cannot wrap: the stem holds no dot and the extension starts with one, so the
  // two cannot overlap in a name that passed the test above.
  std::string_view middle =
      fileName.substr(stem().size(), fileName.size() - stem().size() - extension().size());
  if (middle.empty()) return 1;
  // " (n)" with n from 2, written without leading zeros, as the save numbers them.
  if (!middle.starts_with(" (") || !middle.ends_with(")")) return std::nullopt;
  // Drops the two characters in front and the bracket behind: " (12)" has five characters, so two
  // are kept from index 2, "12". " ()" leaves nothing and is refused.
  middle = middle.substr(2, middle.size() - 3);
  if (middle.empty() || middle.front() == '0') return std::nullopt;
  int number = 0;
  const auto [end, error] = std::from_chars(middle.data(), middle.data() + middle.size(), number);
  // Refuses a number too large for an int, trailing characters as in "2x", and 1, whose picture
  // has no bracket. Each number therefore belongs to exactly one file name.
  if (error != std::errc{} || end != middle.data() + middle.size() || number < 2 ||
      number > runtime::system::SaveFile::MAX_NUMBERED_NAMES)
    return std::nullopt;
  return number;
}

std::vector<SavedPictures::Picture> SavedPictures::in(const std::filesystem::path& folder) {
  std::vector<Picture> pictures;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) {
    Diagnostics::report("the gallery cannot read " + folder.string() + ": " + error.message());
    return pictures;
  }
  for (const auto end = std::filesystem::directory_iterator(); entries != end;
       entries.increment(error)) {
    if (error) {
      Diagnostics::report("the gallery read only part of " + folder.string() + ": " +
                          error.message());
      break;
    }
    const auto number = numberOf(entries->path().filename().string());
    if (!number) continue;
    std::error_code stat;
    // A folder may carry a matching name too; it is passed over without a log line.
    if (!entries->is_regular_file(stat)) continue;
    Picture picture{entries->path(), *number, entries->file_size(stat), 0};
    const auto time = entries->last_write_time(stat);
    if (stat) {
      Diagnostics::report("the gallery cannot read " + entries->path().string() + ": " +
                          stat.message());
      continue;
    }
    // Converted from the file clock to the system clock. The thumbnail cache builds its file names
    // from this value, so a change of unit or clock would orphan every copy already kept.
    picture.changed = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::file_clock::to_sys(time).time_since_epoch())
                          .count();
    pictures.push_back(std::move(picture));
  }
  // Of two pictures with the same time, the higher number comes first, "(3)" before "(2)". Numbers
  // do not repeat within a folder, so the order is fully determined.
  std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
    return a.changed != b.changed ? a.changed > b.changed : a.number > b.number;
  });
  return pictures;
}

std::optional<runtime::render::Image> SavedPictures::load(const Picture& picture) {
  try {
    // Refused by its size as listed, before anything is read.
    if (picture.size > MAX_BYTES)
      throw runtime::render::ImageError("the file of " + std::to_string(picture.size) +
                                        " bytes is over the limit of " + std::to_string(MAX_BYTES));
    // The limit is given again because the file may have grown since it was listed.
    const auto bytes = runtime::system::Files::read(picture.path, MAX_BYTES);
    // The marker, bytes FF D9, may stand anywhere in the last 64 bytes, so a few bytes after it do
    // no harm. Files shorter than 64 bytes are searched whole, and an empty one counts as cut
    // short.
    const std::span<const std::uint8_t> data(bytes.data());
    // A whole JPEG ends with its end-of-image marker; the save writes whole files only.
    const std::size_t tail = std::min<std::size_t>(data.size(), 64);
    const auto end = data.subspan(data.size() - tail);
    bool whole = false;
    for (std::size_t i = 0; i + 1 < end.size(); ++i)
      whole = whole || (end[i] == 0xFF && end[i + 1] == 0xD9);
    if (!whole) throw runtime::render::ImageError("the picture is cut short");
    return runtime::render::ImageDecoder(MAX_SIDE, MAX_SIDE).decode(data);
  } catch (const std::exception& error) {
    Diagnostics::report("the gallery skips " + picture.path.string() + ": " + error.what());
    return std::nullopt;
  }
}

}  // namespace game
