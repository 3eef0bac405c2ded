/*
 * Checks how pictures and packages become typed resources once their raw bytes arrive. The bytes
 * are encoded in memory, put into the manager's file table and requested by name, so that the
 * extension picks the handle's type. The fixture's frame loop has to advance before a callback can
 * run, and errors thrown on the way gather in `uncaught`, which the tests count. One scripted
 * picture is finished by hand instead, to read the queue's counters after a failed decode.
 */
#include <gtest/gtest.h>

#include "ResFixture.h"
#include "resources/ImageRes.h"
#include "resources/LibRes.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/module/PackageWriter.h"
#include "runtime/render/Image.h"
#include "runtime/render/JpegEncoder.h"
#include "runtime/render/PngEncoder.h"

namespace resources {
namespace {

using runtime::value::ByteArray;

ByteArray png(int width, int height) {
  runtime::render::Image image(width, height);
  image.fill(0xFFE985AE);
  return ByteArray(runtime::render::PngEncoder::encode(image));
}

// The archive holds the single entry library.json, which is enough for a module without any
// pictures.
ByteArray package(const std::string& libraryJson) {
  runtime::module::PackageWriter writer;
  writer.add("library.json", libraryJson);
  return ByteArray(writer.finish());
}

// A picture whose raw load the test finishes by hand.
class ScriptedImage : public ImageRes {
 public:
  using ImageRes::ImageRes;
  // Enters the load where a real transfer would end, so decoding runs on exactly these bytes.
  void succeed(const std::string& bytes) { transferComplete(ByteArray(bytes)); }

 protected:
  // Does nothing, so the handle stays in progress until succeed() is called.
  void beginTransfer() override {}
};

class ResKindsTest : public ResFixture {
 protected:
  // Serves the bytes from the file table and requests them by extension; the handle once done.
  std::shared_ptr<Res> load(const std::string& name, ByteArray bytes) {
    ResManager::addFile(name, std::move(bytes));
    // Stays null unless the callback runs within the four frames below; the tests read null as a
    // load that did not complete.
    std::shared_ptr<Res> done;
    handles.push_back(
        ResManager::getResAsync(name, [&done](const std::shared_ptr<Res>& res) { done = res; }));
    loop.advanceFrames(4);
    return done;
  }
  std::vector<std::shared_ptr<Res>> handles;
};

TEST_F(ResKindsTest, PicturesDecodeIntoPixelsShownByABitmap) {
  runtime::render::Image photo(3, 2);
  photo.fill(0xFF336699);
  struct Case {
    const char* name;
    ByteArray bytes;
    int width;
  };
  // The widths differ, 5 and 3, so a picture decoded from the wrong bytes would show.
  Case cases[] = {{"a.png", png(5, 4), 5},
                  {"b.jpg", ByteArray(runtime::render::JpegEncoder().encode(photo)), 3}};
  for (Case& c : cases) {
    auto res = std::dynamic_pointer_cast<ImageRes>(load(c.name, std::move(c.bytes)));
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->bitmapData->width(), c.width);
    ASSERT_TRUE(res->content);
    EXPECT_EQ(res->content->width(), c.width);
    EXPECT_EQ(res->state, ResState::LoadComplete);
  }
  // Disposing frees the pixels.
  auto res = std::static_pointer_cast<ImageRes>(ResManager::getRes("a.png"));
  // This extra reference outlives the handle's removal, so disposed() reports an explicit dispose
  // and not merely the last owner going away.
  std::shared_ptr<runtime::display::BitmapData> pixels = res->bitmapData;
  ResManager::removeRes("a.png");
  EXPECT_TRUE(pixels->disposed());
  EXPECT_FALSE(ResManager::getRes("a.png"));
}

TEST_F(ResKindsTest, WhatIsNotAPictureNeverCompletesAndKeepsItsSlot) {
  // The first case is a sound package under a picture's name, the second only starts like a GIF,
  // and the third holds one byte despite its name.
  const std::pair<const char*, ByteArray> cases[] = {
      {"package.png", package(R"({"symbols": {}})")},
      {"text.gif", ByteArray(std::string("GIF89a but not really"))},
      {"empty.jpg", ByteArray(std::string("x"))},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // Cleared for each case, so that the count of 1 below belongs to this load alone.
    uncaught.clear();
    EXPECT_FALSE(load(name, bytes));
    EXPECT_EQ(uncaught.size(), 1u);
    // Passes both when nothing is cached and when a handle is cached that has not reached
    // LoadComplete.
    EXPECT_FALSE(ResManager::getRes(name) &&
                 ResManager::getRes(name)->state == ResState::LoadComplete);
  }
  // Through a queue, a picture that cannot be decoded stays counted as in flight.
  auto broken = std::make_shared<ScriptedImage>("broken.png");
  // The factory hands out the prepared handle, which lets the test finish it from outside.
  ResManager::getResAsync("broken.png", nullptr, "double",
                          [broken](const std::string&) { return broken; });
  broken->succeed("junk");
  loop.advanceFrames(3);
  std::shared_ptr<ResLoader> queue = ResLoader::getInstance("double");
  EXPECT_EQ(queue->threadsRunning(), 1);
  EXPECT_EQ(queue->resTotal(), 1);
  EXPECT_EQ(broken->state, ResState::LoadInProgress);
}

TEST_F(ResKindsTest, ModulesJoinTheApplicationDomainBeforeTheirCallback) {
  // Without this check, a definition left from earlier would make the one after the load
  // meaningless.
  ASSERT_FALSE(runtime::module::ApplicationDomain::current()->hasDefinition("kindsTestRoot"));
  auto res = std::dynamic_pointer_cast<LibRes>(
      load("lib.swf",
           package(R"({"root": "kindsTestRoot", "symbols": {"kindsTestRoot": {"frames": 2}}})")));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->linkageClass, "kindsTestRoot");
  EXPECT_TRUE(res->content);
  EXPECT_TRUE(res->module);
  EXPECT_TRUE(runtime::module::ApplicationDomain::current()->hasDefinition("kindsTestRoot"));
  EXPECT_TRUE(uncaught.empty());

  // From here on `uncaught` is not cleared, so the two failures count up to 1 and then 2.
  EXPECT_FALSE(load("broken.swc", ByteArray(std::string("not a zip"))));
  EXPECT_EQ(uncaught.size(), 1u);
  // Pictures are no modules: a .swf holding a PNG fails as a package.
  EXPECT_FALSE(load("picture.swf", png(2, 2)));
  EXPECT_EQ(uncaught.size(), 2u);
}

}  // namespace
}  // namespace resources
