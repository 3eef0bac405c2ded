#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/Gallery.h"
#include "game/ThumbnailCache.h"
#include "kit/promotion/ParentalGate.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/Listener.h"
#include "runtime/render/ImageDecoder.h"
#include "runtime/system/Files.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/SaveFile.h"
#include "shell/settings/GameInfo.h"
#include "tests/game/GameRun.h"

namespace tests::game {
namespace {

using ::game::Gallery;
using ::game::ThumbnailCache;
using kit::promotion::ParentalGate;
using runtime::events::KeyboardEvent;
using runtime::render::Image;
using runtime::system::NativeApplication;

// The finale with its controls awake; pictures are saved into the test's own folder and the
// thumbnails kept in its own storage.
class GalleryRun : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    saved = out / "saved";
    runtime::system::SaveFile::setDirectory(saved);
    runtime::system::Files::setStorageDirectory(out / "storage");
    gateSetting = ::shell::settings::GameInfo::host().parentalGate;
    root->state().wardrobe = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    root->gotoAndStop(8);
    ASSERT_TRUE(run("ms 1300"));
  }
  void TearDown() override {
    if (const auto gate = ParentalGate::showing()) gate->close();
    ::shell::settings::GameInfo::host().parentalGate = gateSetting;
    runtime::system::SaveFile::setDirectory({});
    runtime::system::Files::setStorageDirectory({});
    GameRun::TearDown();
  }
  // Saves the finale with the doll moved by `dx`, so that each picture differs.
  void saveLook(double dx) {
    const auto doll = root->named({"doll"});
    doll->setX(doll->x() + dx);
    ASSERT_TRUE(run("tap //saveBtn\nms 100"));
  }
  Gallery& gallery() { return root->gallery(); }
  const Image& thumbnail(int slot) const {
    const auto card = root->named<runtime::display::DisplayObjectContainer>(
        {"gallery", "glContent", "thumb" + std::to_string(slot)});
    return std::dynamic_pointer_cast<runtime::display::Bitmap>(card->getChildAt(0))
        ->bitmapData()
        ->image();
  }
  // The mean difference of the channels of two pictures of the same size.
  static double distance(const Image& a, const Image& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        for (int shift : {0, 8, 16})
          sum += std::abs(static_cast<int>((a.pixel32(x, y) >> shift) & 0xFF) -
                          static_cast<int>((b.pixel32(x, y) >> shift) & 0xFF));
    return sum / (3.0 * a.width() * a.height());
  }
  static Image fittedFile(const fs::path& path) {
    const auto bytes = runtime::system::Files::read(path);
    const Image whole = runtime::render::ImageDecoder().decode(bytes.data());
    return ThumbnailCache::fitted(whole, ThumbnailCache::WIDTH, ThumbnailCache::HEIGHT);
  }
  // Answers the parental gate showing.
  bool answerGate() {
    const auto gate = ParentalGate::showing();
    if (!gate) return false;
    for (int digit : gate->challenge())
      if (!run("tap //gateKey" + std::to_string(digit))) return false;
    return true;
  }
  fs::path saved;
  std::string gateSetting;
};

TEST_F(GalleryRun, ShowsTheSavedLooksNewestFirstAndEachFullSize) {
  for (double dx : {-120, 120, 120}) saveLook(dx);
  // Only the game's own pictures count.
  for (const char* other : {"notes.txt", "plumerina (02).jpg", "holiday.jpg", "plumerina (1).jpg"})
    runtime::system::Files::write(saved / other, std::string_view("not a look"));
  ASSERT_TRUE(run("tap //galleryBtn\nshot gallery-grid"));
  ASSERT_TRUE(gallery().isOpen());
  std::vector<std::string> names;
  for (const auto& picture : gallery().pictures()) names.push_back(picture.path.filename());
  EXPECT_EQ(names,
            (std::vector<std::string>{"plumerina (3).jpg", "plumerina (2).jpg", "plumerina.jpg"}));
  // Each thumbnail is its own picture, in that order.
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    const Image& shown = thumbnail(slot);
    for (int other = 0; other < 3; ++other) {
      const double d = distance(shown, fittedFile(saved / names[other]));
      if (other == slot) {
        EXPECT_LT(d, 3);
      } else {
        EXPECT_GT(d, 6);
      }
    }
  }
  EXPECT_FALSE(root->named<runtime::display::DisplayObject>({"gallery", "glContent", "thumb3"}));
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(out / "storage" / "gallery"))
    kept += !!entry.is_regular_file();
  EXPECT_EQ(kept, 3);

  ASSERT_TRUE(run("tap //thumb1\nshot gallery-picture"));
  EXPECT_EQ(gallery().shown(), 1u);
  EXPECT_EQ(plays(Gallery::OPEN_SOUND).size(), 1u);
  ASSERT_TRUE(run("tap //glNext"));
  EXPECT_EQ(gallery().shown(), 2u);
  EXPECT_EQ(plays(Gallery::TURN_SOUND).size(), 1u);
  // The last picture has no next arrow; a swipe to the right goes back, a short drag does not.
  EXPECT_FALSE(root->named<runtime::display::DisplayObject>({"gallery", "glContent", "glNext"}));
  ASSERT_TRUE(run("move 300 300\ndown 300 300\nmove 340 302\nup 340 302"));
  EXPECT_EQ(gallery().shown(), 2u);
  ASSERT_TRUE(run("move 300 300\ndown 300 300\nmove 400 310\nmove 500 310\nup 500 310"));
  EXPECT_EQ(gallery().shown(), 1u);
  ASSERT_TRUE(run("move 500 300\ndown 500 300\nmove 300 300\nup 300 300"));
  EXPECT_EQ(gallery().shown(), 2u);
  // The two swipes turned the picture, the short drag did not.
  EXPECT_EQ(plays(Gallery::TURN_SOUND).size(), 3u);
  ASSERT_TRUE(run("tap //glBack"));
  EXPECT_FALSE(gallery().shown());
  EXPECT_TRUE(gallery().isOpen());
  ASSERT_TRUE(run("tap //glBack"));
  EXPECT_FALSE(gallery().isOpen());
  // The finale's controls work again.
  ASSERT_TRUE(run("tap //saveBtn\nms 100"));
  EXPECT_TRUE(fs::exists(saved / "plumerina (4).jpg"));
}

TEST_F(GalleryRun, DeletesOnlyBehindTheParentalGateEveryTime) {
  // With the setting off, which lets the promotions' links through at once.
  ::shell::settings::GameInfo::host().parentalGate = "0";
  for (double dx : {-60, 120}) saveLook(dx);
  ASSERT_TRUE(run("tap //galleryBtn\ntap //thumb0\ntap //glDelete"));
  ASSERT_TRUE(ParentalGate::showing());
  ASSERT_TRUE(run("shot gallery-gate\ntap //gateClose"));
  EXPECT_TRUE(fs::exists(saved / "plumerina (2).jpg"));
  EXPECT_EQ(gallery().pictures().size(), 2u);
  EXPECT_TRUE(plays(Gallery::DELETE_SOUND).empty());
  ASSERT_TRUE(run("tap //glDelete"));
  ASSERT_TRUE(answerGate());
  EXPECT_FALSE(fs::exists(saved / "plumerina (2).jpg"));
  EXPECT_EQ(plays(Gallery::DELETE_SOUND).size(), 1u);
  EXPECT_TRUE(fs::exists(saved / "plumerina.jpg"));
  ASSERT_EQ(gallery().pictures().size(), 1u);
  EXPECT_EQ(gallery().shown(), 0u);
  // Its kept thumbnail went with it.
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(out / "storage" / "gallery"))
    kept += !!entry.is_regular_file();
  EXPECT_EQ(kept, 1);
  // The gate again for the last one; then the empty gallery says so.
  ASSERT_TRUE(run("tap //glDelete"));
  ASSERT_TRUE(answerGate());
  EXPECT_TRUE(gallery().pictures().empty());
  ASSERT_TRUE(run("expect //glEmpty visible\nshot gallery-empty"));
}

TEST_F(GalleryRun, TheBackKeyClosesTheGalleryBeforeItReachesTheApp) {
  // Listening on the app as the host frame does, whose answer is the exit dialog.
  int reachedApp = 0;
  const auto app = NativeApplication::instance();
  const auto hostKeys = runtime::events::Listener::create([&](runtime::events::Event& event) {
    if (static_cast<KeyboardEvent&>(event).keyCode != NativeApplication::BACK_KEY) return;
    event.preventDefault();
    ++reachedApp;
  });
  app->addEventListener(KeyboardEvent::KEY_DOWN, hostKeys);
  saveLook(0);
  ASSERT_TRUE(run("tap //galleryBtn\ntap //thumb0\ntap //glDelete"));
  ASSERT_TRUE(ParentalGate::showing());
  // The gate goes first and deletes nothing; then the full view, then the gallery.
  ASSERT_TRUE(run("key BACK"));
  EXPECT_FALSE(ParentalGate::showing());
  EXPECT_EQ(gallery().shown(), 0u);
  EXPECT_TRUE(fs::exists(saved / "plumerina.jpg"));
  ASSERT_TRUE(run("key BACK"));
  EXPECT_TRUE(gallery().isOpen());
  EXPECT_FALSE(gallery().shown());
  ASSERT_TRUE(run("key BACK"));
  EXPECT_FALSE(gallery().isOpen());
  EXPECT_EQ(reachedApp, 0);
  // Closed, the gallery leaves the key to the app; other keys pass while it is open.
  ASSERT_TRUE(run("key BACK"));
  EXPECT_EQ(reachedApp, 1);
  int otherKeys = 0;
  const auto keys =
      runtime::events::Listener::create([&](runtime::events::Event&) { ++otherKeys; });
  app->addEventListener(KeyboardEvent::KEY_DOWN, keys);
  ASSERT_TRUE(run("tap //galleryBtn\nkey SPACE"));
  EXPECT_EQ(otherKeys, 1);
  app->removeEventListener(KeyboardEvent::KEY_DOWN, keys);
  app->removeEventListener(KeyboardEvent::KEY_DOWN, hostKeys);
}

TEST_F(GalleryRun, OpensFromTheTitleToo) {
  saveLook(0);
  root->gotoAndStop(::game::GameRoot::TITLE);
  ASSERT_TRUE(run("ms 1300\ntap //galleryBtn"));
  EXPECT_TRUE(gallery().isOpen());
  EXPECT_EQ(gallery().pictures().size(), 1u);
  // The title's play button lies under the gallery and takes no press.
  ASSERT_TRUE(run("tap 290 400\nms 100"));
  EXPECT_EQ(root->currentFrame(), ::game::GameRoot::TITLE);
}

}  // namespace
}  // namespace tests::game
