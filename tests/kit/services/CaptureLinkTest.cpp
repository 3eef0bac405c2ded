/*
 * Checks the link to a capture tool at two levels. The parser tests feed hand-built bytes straight
 * in and look at which frames come out, while the link tests run the real ServerMgr against a
 * loopback peer, with the driver's frames moving the socket along. Both share command() for
 * building frames: a two-byte opcode, a four-byte body length, then the body, high byte first. In
 * the link tests the port has to be set before the first getInstance(), because connect() gets a
 * connection without calling start().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/services/CaptureFrameParser.h"
#include "kit/services/ServerEvent.h"
#include "kit/services/ServerMgr.h"
#include "resources/Console.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/Files.h"
#include "shell/log/LogImpl.h"
#include "tests/runtime/net/FrameDriver.h"
#include "tests/runtime/net/LoopbackPeer.h"
#include "tests/runtime/system/TempDirectory.h"

namespace kit::services {
namespace {

using runtime::value::ByteArray;

// writeUTF puts a two-byte length before the text, so "photo" makes a 7-byte body and, with the
// 6-byte header, a 13-byte frame. The iterator pair keeps the zero bytes in the returned string.
std::string command(const std::string& text, std::uint16_t opcode = CaptureFrameParser::COMMAND) {
  ByteArray body;
  body.writeUTF(text);
  const auto frame = CaptureFrameParser::frame(opcode, body.view());
  return std::string(frame.begin(), frame.end());
}

// A view, not a copy: the string has to outlive the use of the span.
std::span<const std::uint8_t> bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The commands of the frames that a sequence of arrivals completes.
std::vector<std::string> commands(const std::vector<std::string>& arrivals) {
  std::vector<std::string> seen;
  CaptureFrameParser parser([&](std::uint16_t opcode, ByteArray& body) {
    seen.push_back(std::to_string(opcode) + ":" +
                   CaptureFrameParser::leadingString(body).value_or("<none>"));
  });
  // An arrival that leaves a frame unfinished still has to return true; false is for a refused
  // length.
  for (const std::string& arrival : arrivals) EXPECT_TRUE(parser.feed(bytes(arrival)));
  return seen;
}

// The literal frames pass an explicit size because they contain zero bytes. In the "past the
// body's end" case the size 9 leaves a 3-byte body, 0 5 'a': the prefix claims 5 characters and
// one is there. In the split case the 13-byte frame arrives as 3 bytes, then 10 plus the first
// byte of the next frame, then the other 12.
TEST(CaptureFrameParserTest, FramesInAnyPieces) {
  const std::string photo = command("photo");
  std::vector<std::string> oneByteEach;
  for (char byte : photo) oneByteEach.emplace_back(1, byte);
  const struct {
    const char* name;
    std::vector<std::string> arrivals;
    std::vector<std::string> seen;
  } cases[] = {
      {"whole", {photo}, {"1:photo"}},
      {"one byte at a time", oneByteEach, {"1:photo"}},
      {"two in one arrival", {photo + photo}, {"1:photo", "1:photo"}},
      {"split across the header",
       {photo.substr(0, 3), photo.substr(3) + photo.substr(0, 1), photo.substr(1)},
       {"1:photo", "1:photo"}},
      {"empty body", {std::string("\0\1\0\0\0\0", 6)}, {"1:<none>"}},
      {"string past the body's end", {std::string("\0\1\0\0\0\3\0\5abc", 9)}, {"1:<none>"}},
      {"bytes after the string ignored", {std::string("\0\1\0\0\0\5\0\2okzz", 11)}, {"1:ok"}},
      {"other opcode", {command("photo", 7)}, {"7:photo"}},
  };
  for (const auto& c : cases) EXPECT_EQ(commands(c.arrivals), c.seen) << c.name;
  // The frame is seen only once its last byte is there.
  EXPECT_TRUE(commands({photo.substr(0, photo.size() - 1)}).empty());
}

TEST(CaptureFrameParserTest, DeclaredLengthIsBounded) {
  int frames = 0;
  CaptureFrameParser parser([&](std::uint16_t, ByteArray&) { ++frames; });
  ByteArray largest;
  largest.writeShort(1);
  largest.writeUnsignedInt(CaptureFrameParser::MAX_COMMAND_LENGTH);
  largest.writeUTF("photo");
  // Growing the array to header plus maximum pads the body after "photo", so the declared length
  // is met exactly and the limit itself is accepted.
  largest.setLength(6 + CaptureFrameParser::MAX_COMMAND_LENGTH);
  EXPECT_TRUE(parser.feed(largest.view()));
  EXPECT_EQ(frames, 1);

  // Six header bytes with no body are enough for the refusal. It also lasts: the well-formed frame
  // fed next is turned down and the count stays at 1.
  ByteArray over;
  over.writeShort(1);
  over.writeUnsignedInt(CaptureFrameParser::MAX_COMMAND_LENGTH + 1);
  EXPECT_FALSE(parser.feed(over.view()));
  EXPECT_TRUE(parser.overflowed());
  EXPECT_FALSE(parser.feed(bytes(command("photo"))));
  EXPECT_EQ(frames, 1);
}

TEST(CaptureFrameParserTest, PhotoFrameLayout) {
  ByteArray body;
  body.writeUTF(std::string(23, 'a'));
  body.writeBytes(std::vector<std::uint8_t>(100, 7));
  const auto frame = CaptureFrameParser::frame(CaptureFrameParser::PHOTO, body.view());
  // 6 header bytes + 2 for the string length + 23 characters + 100 data bytes = 131; the length
  // field holds the body alone, 125.
  ASSERT_EQ(frame.size(), 131u);
  EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.begin() + 8),
            (std::vector<std::uint8_t>{0, 2, 0, 0, 0, 125, 0, 23}));
}

TEST(CaptureFrameParserTest, OnlyLoopbackNamesAreTaken) {
  for (const char* host : {"localhost", "127.0.0.1", "127.1.2.3", "::1"}) {
    EXPECT_TRUE(ServerMgr::isLoopback(host)) << host;
  }
  for (const char* host : {"", "10.0.0.1", "192.168.1.2", "localhost.example", "::", "0.0.0.0"}) {
    EXPECT_FALSE(ServerMgr::isLoopback(host)) << host;
  }
}

// The link against a test peer that plays the capture tool.
class ServerMgrTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    // The link's trace lines also go to the log file, in a storage folder of the test's own.
    runtime::system::Files::setStorageDirectory(storage.path());
    // The log is reset once the storage folder is set; TearDown resets it again before clearing
    // that folder.
    shell::log::LogImpl::reset();
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    ServerMgr::setPort(peer.port());
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    resources::Console::setSink(nullptr);
    shell::log::LogImpl::reset();
    runtime::system::Files::setStorageDirectory({});
  }

  std::shared_ptr<ServerMgr> connect() {
    auto link = ServerMgr::getInstance();
    link->addEventListener(ServerEvent::PHOTO, [this](runtime::events::Event& event) {
      EXPECT_TRUE(static_cast<ServerEvent&>(event).data.isNone());
      ++photos;
    });
    // The peer's listening socket completes the connection by itself, so the link can report
    // connected before accept() is called.
    EXPECT_TRUE(driver.until([&] { return link->connected(); }));
    peer.accept();
    return link;
  }
  // Sends the pieces with frames between them, then lets the link read what is left.
  void send(const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
      peer.send(piece);
      for (int i = 0; i < 3; ++i) driver.frame();
    }
    // The count is taken after the pieces' own frames, so if the photos have already arrived, or
    // none is due, the wait runs its full 200 ms. That gives an unwanted event time to show up.
    const int before = photos;
    driver.until([&] { return photos > before; }, std::chrono::milliseconds(200));
  }

  TempDirectory storage;
  tests::runtime::net::FrameDriver driver;
  tests::runtime::net::LoopbackPeer peer;
  std::vector<std::string> console;
  int photos = 0;
};

TEST_F(ServerMgrTest, PhotoCommandsRaisePhoto) {
  auto link = connect();
  const std::string photo = command("photo");
  std::vector<std::string> oneByteEach;
  for (char byte : photo) oneByteEach.emplace_back(1, byte);
  send(oneByteEach);
  EXPECT_EQ(photos, 1);
  send({photo + photo});
  EXPECT_EQ(photos, 3);
  // None of these raises an event: the text is case-sensitive, opcode 2 is not a command, and an
  // empty body has no text.
  send({command("PHOTO"), command("photo", 2), std::string("\0\1\0\0\0\0", 6)});
  EXPECT_EQ(photos, 3);
  EXPECT_EQ(std::count(console.begin(), console.end(), "take a photo"), 3);
  // Back at the opcode state, the parser holds no partly read frame.
  EXPECT_EQ(link->parserState(), CaptureFrameParser::OPCODE);
}

TEST_F(ServerMgrTest, SavedPhotoGoesOutAsOneFrame) {
  auto link = connect();
  ByteArray body;
  body.writeUTF(std::string(23, 'i'));
  body.writeBytes(std::vector<std::uint8_t>(100, 0x5a));
  link->save(body);
  const std::string received = peer.receive(2000);
  ASSERT_EQ(received.size(), 131u);
  // 0x7d is the body length 125 and 0x17 the string length 23.
  EXPECT_EQ(received.substr(0, 8), std::string("\0\2\0\0\0\x7d\0\x17", 8));
  EXPECT_EQ(received.substr(6), body.toBytesString());
  EXPECT_EQ(console.back(), "length of body: 125");
}

TEST_F(ServerMgrTest, OversizedLengthClosesTheLinkForGood) {
  auto link = connect();
  ByteArray header;
  header.writeShort(1);
  // The largest 32-bit length, sent without a body, so the header alone has to close the link.
  header.writeUnsignedInt(0xFFFFFFFFu);
  peer.send(header.toBytesString());
  EXPECT_TRUE(driver.until([&] { return !link->connected(); }));
  EXPECT_TRUE(peer.hungUpOn(2000));
  // Photos are dropped from then on, and start() makes no new connection.
  link->save(ByteArray(std::string_view("x")));
  link->start("localhost");
  for (int i = 0; i < 5; ++i) driver.frame();
  EXPECT_FALSE(link->connected());
  EXPECT_EQ(photos, 0);
}

TEST_F(ServerMgrTest, AfterTheToolHangsUpPhotosAreDropped) {
  auto link = connect();
  peer.hangUp();
  EXPECT_TRUE(driver.until([&] { return !link->connected(); }));
  EXPECT_NO_THROW(link->save(ByteArray(std::string_view("late"))));
  link->start("localhost");
  EXPECT_FALSE(peer.connectionWaiting(100));
}

TEST_F(ServerMgrTest, NoToolListening) {
  int port = 0;
  {
    // The listener lends its port number and goes out of scope, leaving a port where nobody
    // answers.
    tests::runtime::net::LoopbackListener gone(1);
    port = gone.port();
  }
  ServerMgr::setPort(port);
  auto link = ServerMgr::getInstance();
  for (int i = 0; i < 20; ++i) driver.frame();
  EXPECT_FALSE(link->connected());
  link->save(ByteArray(std::string_view("dropped")));
  // The length is traced even though there is no connection to send on; "dropped" is 7 bytes.
  EXPECT_EQ(console.back(), "length of body: 7");
}

}  // namespace
}  // namespace kit::services
