/*
 * Drives ShareUtil and SocialShare through their public calls and checks what comes out: files in
 * the album or the save folder, open dialogs, console lines and posts held by the sharing
 * extension. The fixture gives each test fresh services, temporary folders, headless dialogs and a
 * sink that collects console lines. A typical test picks a device with onDevice, since system and
 * language decide between album, save file, post and shared file, then calls snap and after it
 * saveLocal or share. Saved pictures are read back from disk and decoded.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/services/ShareUtil.h"
#include "kit/services/SocialShare.h"
#include "resources/Console.h"
#include "runtime/display/BitmapData.h"
#include "runtime/extensions/SocialShareExtension.h"
#include "runtime/render/ImageDecoder.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Files.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/PhotoAlbum.h"
#include "runtime/system/RuntimeFacts.h"
#include "runtime/system/SaveFile.h"
#include "shell/settings/Screen.h"
#include "shell/settings/SystemUtil.h"
#include "tests/runtime/system/TempDirectory.h"

namespace kit::services {
namespace {

namespace fs = std::filesystem;
using runtime::display::BitmapData;
using runtime::extensions::SocialShareEvent;
using runtime::extensions::SocialShareExtension;
using runtime::system::NativeDialog;
using runtime::system::RuntimeFacts;

std::shared_ptr<BitmapData> picture(int width, int height, std::uint32_t colour) {
  return std::make_shared<BitmapData>(width, height, false, colour);
}

// Directory iteration has no promised order, so the paths are sorted and a test may index them. A
// folder that does not exist counts as empty, which lets a test assert that nothing was written
// there.
std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> found;
  if (!fs::exists(folder)) return found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// Starts from the bytes on disk, not from the picture in memory, so the size and pixel checks
// cover the encoding too.
runtime::render::Image decoded(const fs::path& file) {
  const auto bytes = runtime::system::Files::read(file);
  return runtime::render::ImageDecoder().decode(bytes.view());
}

// Members are built in the order declared and destroyed in reverse, so the fresh services exist
// before the folder and the console list and outlast both.
class ShareTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    // Storage and saved files get separate subfolders of the temporary folder, so a check that one
    // place is empty is not disturbed by files in the other.
    runtime::system::Files::setStorageDirectory(storage.path() / "storage");
    runtime::system::SaveFile::setDirectory(storage.path() / "pictures");
    NativeDialog::setMode(NativeDialog::Mode::HEADLESS);
    // The sink captures the fixture and appends to its list, so TearDown must take it off before
    // the fixture is destroyed.
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
  }
  void TearDown() override {
    NativeDialog::reset();
    RuntimeFacts::clearOverrides();
    shell::settings::SystemUtil::reset();
    shell::settings::Screen::reset();
    runtime::system::Files::setStorageDirectory({});
    runtime::system::SaveFile::setDirectory({});
    resources::Console::setSink(nullptr);
  }
  // The reset follows both overrides so that SystemUtil starts again from the new facts. Call this
  // before the ShareUtil calls whose path depends on the device.
  void onDevice(const std::string& os, const std::string& language = "en") {
    RuntimeFacts::setOs(os);
    RuntimeFacts::setLanguage(language);
    shell::settings::SystemUtil::reset();
  }

  TempDirectory storage;
  std::vector<std::string> console;
};

TEST_F(ShareTest, SavedTwiceOnAPhoneTwoPicturesEachConfirmed) {
  onDevice("Android 10");
  EXPECT_FALSE(ShareUtil::saveLocal());  // no snapshot yet
  auto first = picture(40, 30, 0xFFFF0000);
  ShareUtil::snap(first);
  EXPECT_TRUE(ShareUtil::saveLocal());
  ASSERT_EQ(NativeDialog::openDialogs().size(), 1u);
  // Button 0 is the single OK. Answering closes the first dialog, so the one dialog found after
  // the second save belongs to that save.
  NativeDialog::answer(0);
  ShareUtil::snap(picture(50, 20, 0xFF0000FF));
  // ShareUtil owns the picture handed to snap and disposes it when the next one arrives, so a
  // caller must not go on drawing with it. The test still holds a reference and can therefore ask.
  EXPECT_TRUE(first->disposed());
  EXPECT_TRUE(ShareUtil::saveLocal());

  const auto dialogs = NativeDialog::openDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->title(), "提示");
  EXPECT_EQ(dialogs[0]->message(), "已经将照片保存到您的相册");
  EXPECT_EQ(dialogs[0]->buttons(), std::vector<std::string>{"OK"});
  const auto album = filesIn(runtime::system::PhotoAlbum::directory());
  ASSERT_EQ(album.size(), 2u);
  // The 40-pixel picture was saved first and must also sort first, so the two album names have to
  // differ and follow the order of saving.
  EXPECT_EQ(decoded(album[0]).width(), 40);
  EXPECT_EQ(decoded(album[0]).pixel32(3, 3), 0xFFFF0000u);
  EXPECT_EQ(decoded(album[1]).width(), 50);
  EXPECT_TRUE(filesIn(runtime::system::SaveFile::directory()).empty());
}

// When the album refuses the picture, saveLocal returns false, opens no dialog and leaves the
// reason on the console.
TEST_F(ShareTest, AnAlbumThatFailsIsNotConfirmed) {
  onDevice("iPhone OS 16.0");
  // The album's folder cannot be made where a file lies.
  fs::create_directories(storage.path() / "storage");
  runtime::system::Files::write(runtime::system::PhotoAlbum::directory(), std::string_view("x"));
  ShareUtil::snap(picture(10, 10, 0xFFFFFFFF));
  EXPECT_FALSE(ShareUtil::saveLocal());
  EXPECT_TRUE(NativeDialog::openDialogs().empty());
  ASSERT_FALSE(console.empty());
  EXPECT_TRUE(console.back().starts_with("[ShareUtil] the picture could not be added to the album"))
      << console.back();
}

// Away from a phone the picture goes to SaveFile, no dialog confirms it, and the album folder
// stays empty.
TEST_F(ShareTest, OnADesktopTheSaveFileFacilityTakesAPng) {
  onDevice("Linux 6.1.0");
  ShareUtil::snap(picture(64, 48, 0xFF00FF00));
  EXPECT_TRUE(ShareUtil::saveLocal());
  EXPECT_TRUE(NativeDialog::openDialogs().empty());
  const auto saved = filesIn(runtime::system::SaveFile::directory());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].filename(), "picture.png");
  const auto image = decoded(saved[0]);
  EXPECT_EQ(image.width(), 64);
  EXPECT_EQ(image.height(), 48);
  EXPECT_EQ(image.pixel32(10, 10), 0xFF00FF00u);
  EXPECT_TRUE(filesIn(runtime::system::PhotoAlbum::directory()).empty());
}

// Each maker returns a rectangle of its own colour and size, so one pixel tells which was chosen.
// The limit lies between the two widths: 769 still gives the 10 by 6 mark, 770 the 20 by 12 one.
TEST_F(ShareTest, TheWatermarkSizeFollowsTheScreenAndSitsBottomLeft) {
  onDevice("Android 10", "zh-CN");
  const auto normal = [] { return picture(10, 6, 0xFFFF0000); };
  const auto large = [] { return picture(20, 12, 0xFF0000FF); };
  const struct {
    int screenWidth;
    std::uint32_t colour;
    int width;
    int height;
  } cases[] = {{769, 0xFFFF0000, 10, 6}, {770, 0xFF0000FF, 20, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    // The old services are let go before new ones are made, so the second case does not start with
    // the watermark or snapshot of the first.
    serviceContext.reset();
    serviceContext = runtime::services::ServicesContext::fresh();
    shell::settings::Screen::STAGE_WIDTH = c.screenWidth;
    ShareUtil::initialize(normal, large);
    ShareUtil::snap(picture(100, 50, 0xFFFFFFFF));
    const auto& shot = *ShareUtil::snapshot();
    // The mark keeps 5 pixels from the left and bottom edges. The normal one starts at 50 - 6 - 5
    // = 39 and covers columns 5 to 14 and rows 39 to 44; the large one starts at 50 - 12 - 5 = 33
    // and covers columns 5 to 24.
    const int top = 50 - c.height - 5;
    EXPECT_EQ(shot.getPixel32(5, top), c.colour);
    EXPECT_EQ(shot.getPixel32(5 + c.width - 1, top + c.height - 1), c.colour);
    // The neighbours just left of, above and below the mark must keep the white of the picture.
    EXPECT_EQ(shot.getPixel32(4, top), 0xFFFFFFFFu);
    EXPECT_EQ(shot.getPixel32(5, top - 1), 0xFFFFFFFFu);
    EXPECT_EQ(shot.getPixel32(5, 50 - 5), 0xFFFFFFFFu);
  }
  // A picture lower than the watermark shows only its lower rows, cut at the top edge.
  ShareUtil::snap(picture(40, 8, 0xFFFFFFFF));
  // The large mark of the last case is still in use. Its top falls at 8 - 12 - 5 = -9, so it spans
  // rows -9 to 2 and rows 0 to 2 show; row 3 already belongs to the margin.
  EXPECT_EQ(ShareUtil::snapshot()->getPixel32(5, 0), 0xFF0000FFu);
  EXPECT_EQ(ShareUtil::snapshot()->getPixel32(5, 2), 0xFF0000FFu);
  EXPECT_EQ(ShareUtil::snapshot()->getPixel32(5, 3), 0xFFFFFFFFu);
  // A watermark that cannot be made leaves snapshots unmarked.
  serviceContext.reset();
  serviceContext = runtime::services::ServicesContext::fresh();
  // One maker throws and the other is null, so neither can give a picture, whichever the width
  // selects. The exception must not leave initialize.
  ShareUtil::initialize([]() -> std::shared_ptr<BitmapData> { throw std::runtime_error("no"); },
                        nullptr);
  EXPECT_FALSE(ShareUtil::watermark());
  EXPECT_EQ(console.back(), "no watermark");
}

TEST_F(ShareTest, AFirstShareWhileLoggedOutPostsAfterTheLogin) {
  onDevice("Android 10");
  ShareUtil::initialize(nullptr, nullptr);
  EXPECT_TRUE(ShareUtil::fbInitialized());
  // Created after initialize, the extension already carries the app id, so the test watches the
  // same state that ShareUtil posts through.
  auto extension = SocialShareExtension::create();
  EXPECT_EQ(extension->appId(), ShareUtil::FACEBOOK_APP_ID);
  ShareUtil::share();  // nothing without a snapshot
  EXPECT_FALSE(extension->loginPending());

  ShareUtil::snap(picture(100, 50, 0xFF808080));
  // Logged out, share starts a login and holds the post back; the successful answer below sends
  // it.
  ShareUtil::share();
  EXPECT_TRUE(extension->loginPending());
  EXPECT_EQ(extension->requestedPermissions(), "public_profile");
  EXPECT_TRUE(extension->posts().empty());
  extension->answerLogin(true);
  ASSERT_EQ(extension->posts().size(), 1u);
  EXPECT_EQ(extension->posts()[0].message, ShareUtil::SHARE_TEXT);
  // A post is scaled to 60 percent: 100 by 50 becomes 60 by 30.
  EXPECT_EQ(extension->posts()[0].width, 60);
  EXPECT_EQ(extension->posts()[0].height, 30);
  // The waiting post went out once: a later login event posts nothing again.
  EXPECT_FALSE(SocialShare::getInstance().hasWaitingPost());
  extension->raise(SocialShareEvent(SocialShareEvent::FACEBOOK_LOGGED_IN));
  EXPECT_EQ(extension->posts().size(), 1u);

  // Logged in, a larger snapshot is posted at its own reduced size.
  ShareUtil::snap(picture(201, 101, 0xFF808080));
  ShareUtil::share();
  ASSERT_EQ(extension->posts().size(), 2u);
  // 201 * 0.6 = 120.6 and 101 * 0.6 = 60.6, and the fractions are dropped.
  EXPECT_EQ(extension->posts()[1].width, 120);
  EXPECT_EQ(extension->posts()[1].height, 60);
  EXPECT_EQ(ShareUtil::content()->getPixel32(50, 20), 0xFF808080u);
}

TEST_F(ShareTest, FacebookResponsesAndFailures) {
  onDevice("Android 10");
  int callbacks = 0;
  SocialShare::getInstance().init();
  auto extension = SocialShareExtension::create();
  SocialShare::getInstance().postPhotoFacebook("hi", picture(4, 4, 0xFF000000),
                                               [&] { ++callbacks; });
  // A refused login still runs the callback, so the caller is not left waiting.
  extension->answerLogin(false);
  EXPECT_EQ(callbacks, 1);
  extension->raise(SocialShareEvent(SocialShareEvent::FACEBOOK_RESPONSE, "me/friends", {"Ann"}));
  EXPECT_TRUE(NativeDialog::openDialogs().empty());
  extension->raise(SocialShareEvent(SocialShareEvent::FACEBOOK_RESPONSE, "me/invitable", {"Ann"}));
  ASSERT_EQ(NativeDialog::openDialogs().size(), 1u);
  EXPECT_EQ(NativeDialog::openDialogs()[0]->title(), "Thank You!");
  EXPECT_EQ(NativeDialog::openDialogs()[0]->message(), "Share Successfully");
  // The two responses take the count from 1 to 3, although just the second opened a dialog: the
  // callback does not depend on the thank-you.
  EXPECT_EQ(callbacks, 3);
  // A cancelled dialog does not count as an answer: the callback stays at 3 and the event goes to
  // the console.
  extension->raise(SocialShareEvent(SocialShareEvent::FACEBOOK_DIALOG_CANCELED));
  EXPECT_EQ(callbacks, 3);
  EXPECT_TRUE(console.back().starts_with("[SocialShare] facebookDialogCanceled"));

  // No extension on the device: the set-up stops early and a post does nothing.
  serviceContext.reset();
  serviceContext = runtime::services::ServicesContext::fresh();
  SocialShareExtension::setSupported(false);
  SocialShare::getInstance().init();
  SocialShare::getInstance().postPhotoFacebook("hi", picture(4, 4, 0xFF000000), [] {});
  EXPECT_FALSE(SocialShare::getInstance().hasWaitingPost());
}

TEST_F(ShareTest, OnChineseDevicesTheShareIsAFile) {
  onDevice("Android 10", "zh-CN");
  ShareUtil::initialize(nullptr, nullptr);
  EXPECT_FALSE(ShareUtil::fbInitialized());
  ShareUtil::snap(picture(50, 40, 0xFF112233));
  ShareUtil::share();
  ShareUtil::snap(picture(100, 80, 0xFF112233));
  ShareUtil::share();
  // Both shares write the same file, so the second must replace the first: 50 by 40 would have
  // left 30 by 24, while 100 by 80 gives 60 by 48.
  const auto image = decoded(runtime::system::Files::inStorageDirectory(ShareUtil::SHARED_FILE));
  EXPECT_EQ(image.width(), 60);
  EXPECT_EQ(image.height(), 48);
}

}  // namespace
}  // namespace kit::services
