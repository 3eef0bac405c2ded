#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/promotion/CrossPromotionWindow.h"
#include "kit/promotion/GiftBox.h"
#include "kit/promotion/Managed.h"
#include "kit/promotion/PromotionEntry.h"
#include "kit/promotion/PromotionEntryNative.h"
#include "kit/promotion/registerClasses.h"
#include "resources/Console.h"
#include "resources/ImageRes.h"
#include "resources/ResManager.h"
#include "runtime/display/BitmapData.h"
#include "runtime/driver/HeadlessHost.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Browser.h"
#include "shell/settings/Screen.h"
#include "shell/settings/SystemUtil.h"
#include "tests/kit/promotion/PromotionArt.h"

namespace tests::kit::promotion {

// A headless stage with the host module's promotion art in the program's domain, and the
// promotion kit's shared state cleared after each test.
class PromotionTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    makeHost(480, 800);
    // The flag is static because the loaded art outlives the host it was loaded with. It is set
    // last: a failed assertion returns from here first, and the next test tries the load again.
    static bool loaded = false;
    if (!loaded) {
      ::kit::promotion::registerClasses();
      runtime::module::PackageWriter package;
      nlohmann::json symbols = nlohmann::json::object();
      addPromotionArt(package, symbols);
      package.add("library.json", nlohmann::json{{"symbols", symbols}}.dump());
      auto loader = std::make_shared<runtime::module::ModuleLoader>();
      loader->load("frame02.swf", package.finish());
      // The load completes on a frame, so its error can be read only after one has run.
      host->advanceFrames(1);
      ASSERT_TRUE(loader->error().empty()) << loader->error();
      loaded = true;
    }
    // The sink captures this fixture, so teardown must remove it before the object dies.
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    runtime::system::Browser::setRecording(true);
  }

  void TearDown() override {
    ::kit::promotion::CrossPromotionWindow::setRandom(nullptr);
    resources::Console::setSink(nullptr);
    runtime::system::Browser::clearRequests();
    shell::settings::SystemUtil::reset();
    shell::settings::Screen::reset();
    runtime::system::RuntimeFacts::clearOverrides();
    host.reset();
  }

  // A stage of that size, measured as the shell measures it.
  void makeHost(int width, int height) {
    // Drops the old host first; plain assignment would construct the new one while the old still
    // lived.
    host.reset();
    host = std::make_unique<runtime::driver::HeadlessHost>(width, height);
    shell::settings::Screen::initialize(stage());
  }

  runtime::display::Stage& stage() { return host->player().stage(); }

  // Where the object shows on the screen, in its pixels.
  runtime::geom::Rectangle onScreen(const runtime::display::DisplayObject& object) {
    return stage().stageToWindow().transformRect(object.getBounds(&stage()));
  }

  // The picture as the resource manager holds it once loaded, so requests for it answer at once.
  static void cacheSheet(const std::string& url,
                         std::shared_ptr<runtime::display::BitmapData> pixels) {
    auto sheet = std::make_shared<resources::ImageRes>(url);
    sheet->bitmapData = std::move(pixels);
    sheet->state = resources::ResState::LoadComplete;
    resources::ResManager::addRes(sheet);
  }

  // Cells of distinct colours, cell k filled with colourOf(k).
  static std::shared_ptr<runtime::display::BitmapData> sheet(int width, int height) {
    auto pixels = std::make_shared<runtime::display::BitmapData>(width, height, true, 0);
    // Rows are rounded up: a height of 512 gives 2 rows and 8 cells, 513 would give 3 rows, the
    // last one cut by the picture's edge.
    for (int k = 0; k < 4 * ((height + 255) / 256); ++k) {
      pixels->fillRect({256.0 * (k % 4), 256.0 * (k / 4), 256, 256}, colourOf(k));
    }
    return pixels;
  }
  // Red carries the cell number: k = 1 gives 0xFF200040, k = 7 gives 0xFF800040. The colours stay
  // distinct for k from 0 to 15.
  static std::uint32_t colourOf(int k) { return 0xFF000000u | (0x10 * (k + 1)) << 16 | 0x40; }

  std::unique_ptr<runtime::driver::HeadlessHost> host;
  std::vector<std::string> console;
};

}  // namespace tests::kit::promotion
