/*
 * Checks the listing of saved pictures and their thumbnails against real files in a folder made
 * for each test. Files written by save() are listed by SavedPictures::in, and the resulting
 * records go to a ThumbnailCache that keeps its copies in a second folder. The listing goes by
 * name and kind of file, while damage comes to light only when a thumbnail is asked for. Log lines
 * are recorded in the fixture, so the tests can also check that a problem is reported once and
 * that ignored files are passed over silently.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/SavedPictures.h"
#include "game/ThumbnailCache.h"
#include "runtime/render/JpegEncoder.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "tests/runtime/system/BinaryTree.h"

namespace tests::game {
namespace {

namespace fs = std::filesystem;
using ::game::SavedPictures;
using ::game::ThumbnailCache;
using runtime::render::Image;
using runtime::system::Diagnostics;
using runtime::system::Files;

// The colour is 0xAARRGGBB. JPEG loses detail, so tests compare decoded colours with a threshold
// rather than for equality.
std::vector<std::uint8_t> jpeg(int width, int height, std::uint32_t colour) {
  Image image(width, height);
  image.fill(colour);
  return runtime::render::JpegEncoder(90).encode(image);
}

// A pictures folder and a storage folder of the test's own, and what the log said.
class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    root = tests::binaryTree() / "game-pictures" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = root / "pictures";
    kept = root / "storage" / "gallery";
    // Files left by an earlier run would be listed and counted. Only the pictures folder is made
    // here; the cache's folder appears once a thumbnail is kept.
    fs::remove_all(root);
    fs::create_directories(folder);
    Diagnostics::reset();
    Diagnostics::setRecorder([this](const std::string& line) { said.push_back(line); });
  }
  void TearDown() override {
    // The recorder holds a pointer to this fixture, so it is removed before the fixture is
    // destroyed.
    Diagnostics::setRecorder({});
    Diagnostics::reset();
  }
  void save(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    Files::write(folder / name, bytes);
  }
  // Matches the text anywhere in a line, so callers pass enough of the path to tell one picture
  // from another.
  int saidAbout(const std::string& what) const {
    int n = 0;
    for (const auto& line : said) n += line.find(what) != std::string::npos;
    return n;
  }
  std::vector<std::string> names(const std::vector<SavedPictures::Picture>& pictures) const {
    std::vector<std::string> out;
    for (const auto& p : pictures) out.push_back(p.path.filename());
    return out;
  }
  fs::path root;
  fs::path folder, kept;
  std::vector<std::string> said;
};

// The first picture has no number and counts as 1, which is why (1) is refused. Numbers run from 2
// to 9999 with no leading zero, so (02) and (10000) fail. Case matters, and nothing may stand
// before or after the name.
TEST(SavedPictureNames, OnlyTheNamesTheSaveGives) {
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"plumerina.jpg", 1},        {"plumerina (2).jpg", 2},   {"plumerina (9999).jpg", 9999},
      {"plumerina (1).jpg", {}},   {"plumerina (02).jpg", {}}, {"plumerina (10000).jpg", {}},
      {"plumerina (x).jpg", {}},   {"plumerina ().jpg", {}},   {"plumerina(2).jpg", {}},
      {"plumerina.png", {}},       {"Plumerina.jpg", {}},      {"plumerina (2).jpg.tmp", {}},
      {".plumerina.jpg.a1b2", {}}, {"holiday.jpg", {}},        {"plumerina (-2).jpg", {}},
  };
  for (const auto& [name, number] : cases) EXPECT_EQ(SavedPictures::numberOf(name), number) << name;
}

TEST_F(Pictures, NewestFirstOthersIgnored) {
  save("plumerina.jpg", jpeg(40, 30, 0xFFFF0000));
  save("plumerina (3).jpg", jpeg(40, 30, 0xFF00FF00));
  save("plumerina (2).jpg", jpeg(40, 30, 0xFF0000FF));
  save("notes.txt", {1, 2, 3});
  // The name fits but it is a folder, so the listing must check the kind of entry as well.
  fs::create_directory(folder / "plumerina (4).jpg");
  const auto now = fs::file_time_type::clock::now();
  // Number 3 is the oldest, at two hours, and the unnumbered picture the newest, so taking the
  // highest number for the newest would give the wrong order.
  fs::last_write_time(folder / "plumerina.jpg", now);
  fs::last_write_time(folder / "plumerina (3).jpg", now - std::chrono::hours(2));
  fs::last_write_time(folder / "plumerina (2).jpg", now - std::chrono::hours(1));
  EXPECT_EQ(names(SavedPictures::in(folder)),
            (std::vector<std::string>{"plumerina.jpg", "plumerina (2).jpg", "plumerina (3).jpg"}));
  EXPECT_TRUE(said.empty());
}

TEST_F(Pictures, AMissingOrUnusableFolderHoldsNoneAndIsSaidOnce) {
  // The second round meets the same two problems again, a missing folder and a file in place of
  // one, and must add no further message.
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_TRUE(SavedPictures::in(root / "nowhere").empty());
    save("plumerina.jpg", jpeg(40, 30, 0xFFFF0000));
    EXPECT_TRUE(SavedPictures::in(folder / "plumerina.jpg").empty());
  }
  EXPECT_EQ(saidAbout("nowhere"), 1);
  EXPECT_EQ(saidAbout("cannot read " + (folder / "plumerina.jpg").string()), 1);
}

TEST_F(Pictures, DamagedTooLargeOrHugePicturesAreSkippedAndSaidOnce) {
  const auto whole = jpeg(64, 48, 0xFFFF8800);
  save("plumerina.jpg", whole);
  // Only the first half of a good picture: it starts correctly and breaks off.
  save("plumerina (2).jpg", {whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)});
  // Plain text that ends in the JPEG end marker, FF D9, so looking at the ending alone would not
  // be enough to refuse it.
  save("plumerina (3).jpg", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g', 0xFF, 0xD9});
  // One pixel over the limit on one side and only 8 on the other: the side is what rules it out,
  // not the area.
  save("plumerina (4).jpg", jpeg(SavedPictures::MAX_SIDE + 1, 8, 0xFF000000));
  // A gigabyte, sparse: never read.
  { std::ofstream(folder / "plumerina (5).jpg"); }
  fs::resize_file(folder / "plumerina (5).jpg", 1u << 30);
  const auto pictures = SavedPictures::in(folder);
  // All five are listed, since their names fit and they are files; the bad ones drop out only at
  // the thumbnail.
  ASSERT_EQ(pictures.size(), 5u);
  const ThumbnailCache cache(kept);
  int shown = 0;
  for (int twice = 0; twice < 2; ++twice)
    for (const auto& picture : pictures) shown += cache.thumbnail(picture).has_value();
  // One good picture over two rounds gives 2.
  EXPECT_EQ(shown, 2);
  for (int n = 2; n <= 5; ++n)
    EXPECT_EQ(
        saidAbout("skips " + (folder / ("plumerina (" + std::to_string(n) + ").jpg")).string()), 1)
        << n;
  // The colon closes the name, so this asks for messages about the good picture alone.
  EXPECT_EQ(saidAbout("plumerina.jpg:"), 0);
}

TEST_F(Pictures, ThumbnailsAreKeptAndMadeAgainWhenThePictureChanges) {
  save("plumerina.jpg", jpeg(400, 300, 0xFFFF0000));
  const ThumbnailCache cache(kept);
  auto first = SavedPictures::in(folder).at(0);
  const auto red = cache.thumbnail(first);
  ASSERT_TRUE(red);
  // A 400 x 300 picture fills the thumbnail in both directions. The 160 x 90 one further down is
  // wider in shape, so it reaches the full width but stays lower than the full height.
  EXPECT_EQ(red->width(), ThumbnailCache::WIDTH);
  EXPECT_EQ(red->height(), ThumbnailCache::HEIGHT);
  ASSERT_EQ(std::distance(fs::directory_iterator(kept), fs::directory_iterator()), 1);
  // The kept copy serves without the picture being read: a picture gone unreadable still shows.
  fs::resize_file(folder / "plumerina.jpg", 10);
  // This record still carries the size and time from before the file was cut to 10 bytes, so it
  // leads to the copy made then.
  auto stale = first;
  EXPECT_TRUE(cache.thumbnail(stale));
  // Replaced under the same name, at another size and time: made afresh, the old copy removed.
  save("plumerina.jpg", jpeg(160, 90, 0xFF0000FF));
  // Five seconds ahead, so the time differs from the first picture's even where file times are
  // coarse.
  fs::last_write_time(folder / "plumerina.jpg",
                      fs::file_time_type::clock::now() + std::chrono::seconds(5));
  const auto pictures = SavedPictures::in(folder);
  // The name is still listed but with a new size and time, so the old copy belongs to no listed
  // picture and goes. Nothing is left until the next thumbnail is made.
  cache.keepOnly(pictures);
  EXPECT_EQ(std::distance(fs::directory_iterator(kept), fs::directory_iterator()), 0);
  const auto blue = cache.thumbnail(pictures.at(0));
  ASSERT_TRUE(blue);
  EXPECT_EQ(blue->width(), ThumbnailCache::WIDTH);
  EXPECT_LT(blue->height(), ThumbnailCache::HEIGHT);
  // Blue is the lowest byte and red the third, so each thumbnail shows the colour of the picture
  // it was made from.
  EXPECT_GE(blue->pixel32(blue->width() / 2, blue->height() / 2) & 0xFF, 0xF0u);
  EXPECT_GE(red->pixel32(red->width() / 2, red->height() / 2) >> 16 & 0xFF, 0xF0u);
  // Files of others in the storage folder stay.
  Files::write(kept / "readme.txt", std::string_view("mine"));
  cache.keepOnly({});
  EXPECT_TRUE(fs::exists(kept / "readme.txt"));
}

TEST_F(Pictures, TenThousandOtherFilesAreIgnored) {
  for (int i = 0; i < 10000; ++i) {
    std::ofstream(folder / ("photo" + std::to_string(i) + ".jpg"));
  }
  // Numbers 2 to 41 make 40 names. Two bytes are no whole picture, but the listing does not decode
  // them, so all 40 count.
  for (int n = 2; n <= 41; ++n) save("plumerina (" + std::to_string(n) + ").jpg", {0xFF, 0xD8});
  EXPECT_EQ(SavedPictures::in(folder).size(), 40u);
}

}  // namespace
}  // namespace tests::game
