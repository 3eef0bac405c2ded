/*
 * Exercises the resource manager: its cache, file table, kinds by extension, marks and progress
 * clients, and the deferred calls of callLater. A cached name is answered within the call, a name
 * in the file table on the next frame, and other names when their transfer ends; the tests set up
 * these paths one at a time. Scripted handles and a frame loop advanced by hand keep the timing
 * under control. Names are made absolute first, and that form serves as both handle path and cache
 * key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../runtime/system/TempDirectory.h"
#include "ResFixture.h"
#include "resources/callLater.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/system/Files.h"

namespace resources {
namespace {

class ResManagerTest : public ResFixture {};

TEST_F(ResManagerTest, ACachedNameCallsBackBeforeReturningAndRewindsItsBytes) {
  request("pic");
  handle(0).succeed("abc");
  std::shared_ptr<Res> res = ResManager::getRes("pic");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->numVisited, 2);
  // Moves the read position off the start, so that finding it at 0 later proves the rewind.
  res->data->readUnsignedByte();
  clock.advanceMs(250);
  bool called = false;
  // No frame is advanced after this call, so `called` can only be set from inside it.
  ResManager::getResAsync("pic", [&](const std::shared_ptr<Res>& again) {
    called = true;
    EXPECT_EQ(again, res);
  });
  EXPECT_TRUE(called);
  // The cached request adds one visit, 2 to 3, and stamps it with the clock's 250 ms.
  EXPECT_EQ(res->numVisited, 3);
  EXPECT_EQ(res->lastVisited, 250);
  EXPECT_EQ(res->data->position(), 0u);
  EXPECT_EQ(made.size(), 1u);
  // Only the request that had to load writes a console line; the cached one writes none.
  EXPECT_EQ(console, (std::vector<std::string>{"url request: pic"}));
}

TEST_F(ResManagerTest, AbsoluteURLs) {
  struct Case {
    const char* path;
    const char* absolute;
  };
  ResManager::rootPath = "root/";
  const Case cases[] = {
      {"http:/one.slash", "http:/one.slash"},
      {"file:///three/slashes", "file:///three/slashes"},
      {"My-App_2:/x", "My-App_2:/x"},
      {"HTTP://HOST/A", "HTTP://HOST/A"},
      {"res.txt", "root/res.txt"},
      {"root/res.txt", "root/res.txt"},
      {"//host/path", "root///host/path"},
      {"http:////four", "root/http:////four"},
      {"http://", "root/http://"},
      {"http:x", "root/http:x"},
      {":/x", "root/:/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResManager::getAbsoluteURL(c.path), c.absolute) << c.path;
  // Requests go by the absolute form: the handle's path and the cache key.
  request("res.txt");
  EXPECT_EQ(handle(0).path, "root/res.txt");
  EXPECT_EQ(handle(0).url, "root/res.txt");
}

TEST_F(ResManagerTest, KindsByExtension) {
  // Mapped in capitals and found in lower case, so the table itself does not depend on case.
  ResManager::mapResource("DAT", kind());
  EXPECT_TRUE(ResManager::getResourceType("a.dat"));
  EXPECT_TRUE(ResManager::getResourceType("a.Dat"));
  // Without a dot the name has no extension, even if it equals a mapped one.
  EXPECT_FALSE(ResManager::getResourceType("dat"));
  EXPECT_FALSE(ResManager::getResourceType("a.txt"));
  // A request looks the extension up as it stands: capitals find no kind.
  ResManager::getResAsync("x.dat", nullptr);
  ResManager::getResAsync("x.DAT", nullptr);
  // The second request made no handle and threw nothing.
  EXPECT_EQ(made.size(), 1u);
  // A kind that cannot be made gives way to the kind of the extension.
  ResManager::getResAsync(
      "y.dat", nullptr, "double",
      [](const std::string&) -> std::shared_ptr<Res> { throw std::runtime_error("no"); });
  // The factory's exception does not reach the caller; the mapped kind supplies the second handle.
  EXPECT_EQ(made.size(), 2u);
  EXPECT_EQ(handle(1).path, "y.dat");
}

TEST_F(ResManagerTest, TheFileTableServesBytesOnTheNextFrameWithoutAQueue) {
  // The directory has to be entered before a file inside it; the trailing slash and the empty
  // bytes mark it as one.
  ResManager::addFile("data/", {});
  ResManager::addFile("data/a.bin", runtime::value::ByteArray(std::string("xyz")));
  std::shared_ptr<Res> got;
  std::shared_ptr<Res> res = ResManager::getResAsync(
      "data/a.bin", [&](const std::shared_ptr<Res>& r) { got = r; }, "double", kind());
  // The bytes are already in memory, yet the callback still waits for a frame, unlike that of a
  // cached name.
  EXPECT_FALSE(got);
  loop.tick();
  ASSERT_EQ(got, res);
  EXPECT_EQ(got->text(), "xyz");
  EXPECT_EQ(got->data->position(), 0u);
  // The handle received its bytes without starting a transfer, and the queue never counted it.
  EXPECT_EQ(handle(0).transfers, 0);
  EXPECT_EQ(ResLoader::getInstance("double")->resTotal(), 0);
  EXPECT_EQ(ResManager::getRes("data/a.bin"), res);
  EXPECT_EQ(console, (std::vector<std::string>{"addfile:data/", "addfile:data/a.bin"}));
}

TEST_F(ResManagerTest, TheFileTableMakesDirectoriesOnTheWay) {
  // Enters a/ along with a/b/, so the parent needs no call of its own.
  ResManager::addFile("a/b/", {});
  ResManager::addFile("top", runtime::value::ByteArray(std::string("t")));
  ResManager::addFile("a/b/c", runtime::value::ByteArray(std::string("c")));
  // Adding a directory that exists must not empty it: a/b/c is still listed below.
  ResManager::addFile("a/b/", {});
  // Lists direct children only, by full path, with directories keeping their trailing slash.
  EXPECT_EQ(ResManager::list("/"), (std::vector<std::string>{"a/", "top"}));
  EXPECT_EQ(ResManager::list("a/"), (std::vector<std::string>{"a/b/"}));
  EXPECT_EQ(ResManager::list("a/b/"), (std::vector<std::string>{"a/b/c"}));
  EXPECT_TRUE(ResManager::isDirectory("a/"));
  EXPECT_TRUE(ResManager::isDirectory("empty/") == false);
  EXPECT_FALSE(ResManager::isDirectory("top"));
  // An entry with empty bytes counts as a directory even when its name has no slash.
  ResManager::addFile("blank", {});
  EXPECT_TRUE(ResManager::isDirectory("blank"));
  // A file needs its directory first.
  EXPECT_THROW(ResManager::addFile("x/y", runtime::value::ByteArray(std::string("y"))),
               std::invalid_argument);
  // The rejected file must not leave its missing directory behind.
  EXPECT_FALSE(ResManager::isDirectory("x/"));
}

TEST_F(ResManagerTest, RemoveToLastMarkTakesBackWhatWasCachedSinceTheMark) {
  std::vector<std::string> disposed;
  // The listener copies the path because it runs after this lambda has returned; `disposed`
  // belongs to the test and is shared by reference.
  auto add = [&](const std::string& path) {
    auto res = std::make_shared<Res>(path);
    listeners.push_back(res->addEventListener(
        ResEvent::DISPOSE,
        [&disposed, path](runtime::events::Event&) { disposed.push_back(path); }));
    ResManager::addRes(res);
  };
  add("keep");
  // What is cached at this point survives the removal, and markList() still names it afterwards.
  ResManager::mark();
  add("a");
  add("b");
  // Two handles were added under this path since the mark, but it is disposed and reported once.
  add("a");
  ResManager::removeToLastMark();
  EXPECT_EQ(disposed, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ResManager::resList().size(), 1u);
  EXPECT_TRUE(ResManager::getRes("keep"));
  EXPECT_EQ(ResManager::markList(), (std::vector<std::string>{"keep"}));
}

TEST_F(ResManagerTest, ProgressClientsHearEveryUncachedRequestOfTheirQueue) {
  struct Client : IProgressClient {
    std::vector<std::string> heard;
    void listen(ResLoader& loader) override { heard.push_back(loader.name()); }
  };
  auto client = std::make_shared<Client>();
  // No queue is named here, and the client then hears "double" but nothing of the request sent to
  // "other".
  ResManager::addProgressClient(client);
  request("a");
  request("b", "other");
  handle(0).succeed("A");
  // Already cached, so the client is not told; its two entries come from the first a and from c.
  request("a");
  request("c");
  EXPECT_EQ(client->heard, (std::vector<std::string>{"double", "double"}));
}

TEST_F(ResManagerTest, FilesLoadFromTheInstallDirectory) {
  TempDirectory dir;
  runtime::system::Files::setInstallDirectory(dir.path());
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // request.
  std::ofstream(dir.path() / "hello.txt") << "hi";
  std::string got;
  ResManager::getResAsync("hello.txt", [&](const std::shared_ptr<Res>& res) { got = res->text(); });
  bool failed = false;
  listeners.push_back(ResLoader::getInstance("double")->addEventListener(
      runtime::events::IOErrorEvent::IO_ERROR, [&](runtime::events::Event&) { failed = true; }));
  ResManager::getResAsync("missing.txt", [&](const std::shared_ptr<Res>&) { got = "wrong"; });
  // Leaves enough frames for the missing file to go through its repeated attempts.
  loop.advanceFrames(10);
  // The directory is a static setting, so it is reset before later tests could load from this
  // temporary one.
  runtime::system::Files::setInstallDirectory({});
  EXPECT_EQ(got, "hi");
  EXPECT_TRUE(failed);
}

TEST_F(ResManagerTest, CallLaterRunsNextFrameInOrderAndNestedCallsInTheSamePass) {
  std::vector<std::string> calls;
  // The nested call is queued while the pass is already running. It goes behind the waiting "b2"
  // but still runs in this pass, which gives a, b2, nested.
  callLater([&] {
    calls.push_back("a");
    callLater([&] { calls.push_back("nested"); });
  });
  callLater([&](const std::string& text, int n) { calls.push_back(text + std::to_string(n)); },
            std::string("b"), 2);
  EXPECT_TRUE(calls.empty());
  loop.tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b2", "nested"}));
  // The exception is collected in `uncaught` and must not stop the call queued behind it.
  callLater([] { throw std::runtime_error("boom"); });
  callLater([&] { calls.push_back("after"); });
  loop.tick();
  EXPECT_EQ(calls.back(), "after");
  EXPECT_EQ(uncaught.size(), 1u);
}

}  // namespace
}  // namespace resources
