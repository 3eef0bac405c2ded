/*
 * Tests Socket against real loopback connections, with the test itself playing the peer. Each test
 * connects a socket, records its events and runs frames until a condition holds, because the
 * network moves on only as frames are driven. The tests cover split and joined arrivals, buffered
 * writes, the end of a connection from either side, and the error event for each kind of failure.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/net/NetSettings.h"
#include "runtime/net/NetworkPump.h"
#include "runtime/net/Socket.h"
#include "tests/runtime/net/BacklogListener.h"
#include "tests/runtime/net/EventRecord.h"
#include "tests/runtime/net/FrameDriver.h"
#include "tests/runtime/net/LoopbackPeer.h"

namespace runtime::net {
namespace {

using tests::runtime::net::BacklogListener;
using tests::runtime::net::EventRecord;
using tests::runtime::net::FrameDriver;
using tests::runtime::net::LoopbackListener;
using Peer = tests::runtime::net::LoopbackPeer;

// The exact comparisons of recorded events below can only see the names listed here.
const std::vector<const char*> SOCKET_EVENTS = {"connect", "socketData", "close", "ioError",
                                                "securityError"};

class SocketTest : public ::testing::Test {
 protected:
  // The settings are shared by the whole process, so a time-out changed by one test is reset
  // before the next.
  void TearDown() override { NetSettings::current() = NetSettings(); }

  // The listeners are added before connect(), so no early event is missed. The record must outlive
  // the socket's events; callers declare it before the socket, which is therefore released first.
  std::shared_ptr<Socket> connect(const std::string& host, int port, EventRecord& record) {
    auto socket = std::make_shared<Socket>();
    record.listen(*socket, SOCKET_EVENTS);
    socket->connect(host, port);
    return socket;
  }

  FrameDriver driver;
};

TEST_F(SocketTest, AFrameArrivingOneByteAtATimeIsReadWholeOnce) {
  Peer peer;
  EventRecord record;
  auto socket = connect("127.0.0.1", peer.port(), record);
  // connect() returns before any event is fired; the outcome arrives with later frames.
  EXPECT_TRUE(record.types.empty());
  ASSERT_TRUE(driver.until([&] { return record.count("connect") == 1; }));
  EXPECT_TRUE(socket->connected());
  peer.accept();

  // opcode 1, body length, then the body: a string "photo" with its 16-bit length.
  const std::string frame = std::string("\x00\x01\x00\x00\x00\x07\x00\x05photo", 13);
  std::vector<std::string> commands;
  // Stage 0 waits for the 6 header bytes and stage 1 for the body. Both variables live outside the
  // handler because one frame spans several events.
  int stage = 0;
  std::uint32_t bodyLength = 0;
  socket->addEventListener("socketData", [&](events::Event&) {
    // Goes round again after each step that got somewhere, since one arrival can hold more than
    // one frame. Two whole frames take four steps.
    for (bool progressed = true; progressed;) {
      progressed = false;
      // Reading starts only when the 2-byte opcode and 4-byte length are both complete.
      if (stage == 0 && socket->bytesAvailable() >= 6) {
        EXPECT_EQ(socket->readUnsignedShort(), 1);
        bodyLength = socket->readUnsignedInt();
        stage = 1;
        progressed = true;
      }
      if (stage == 1 && socket->bytesAvailable() >= bodyLength) {
        // The body has 7 bytes: readUTF() takes the length 5 from the first two, then the five
        // letters of "photo".
        value::ByteArray body;
        socket->readBytes(body, 0, bodyLength);
        commands.push_back(body.readUTF());
        stage = 0;
        progressed = true;
      }
    }
  });
  for (std::size_t i = 0; i < frame.size(); ++i) {
    peer.send(frame.substr(i, 1));
    // Waiting for the event of this byte before sending the next keeps the bytes from arriving
    // together, so the total of 13 events below is exact.
    const int before = record.count("socketData");
    ASSERT_TRUE(driver.until([&] { return record.count("socketData") == before + 1; }));
    if (i + 1 < frame.size()) {
      EXPECT_TRUE(commands.empty()) << "no command before the frame's last byte";
    }
  }
  EXPECT_EQ(commands, std::vector<std::string>{"photo"});
  EXPECT_EQ(record.count("socketData"), 13);
  EXPECT_EQ(socket->bytesAvailable(), 0u);

  // Two frames in one arrival are both there at once.
  peer.send(frame + frame);
  // One command came from the single bytes and two from the joined frames.
  ASSERT_TRUE(driver.until([&] { return commands.size() == 3; }));
}

TEST_F(SocketTest, WrittenBytesGoOutOnFlushAndAPeerHangUpEndsWithClose) {
  Peer peer;
  EventRecord record;
  auto socket = connect("127.0.0.1", peer.port(), record);
  ASSERT_TRUE(driver.until([&] { return socket->connected(); }));
  peer.accept();

  // Numbers go out with the high byte first, and the string gets a 16-bit length: 2 + 4 + 2 + 3
  // bytes, plus 4 for the PNG part, make the 15 expected below.
  socket->writeShort(2);
  socket->writeUnsignedInt(7);
  socket->writeUTF("app");
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
  socket->writeBytes(png);
  EXPECT_EQ(peer.receive(100), "") << "nothing goes out before flush()";
  socket->flush();
  driver.frame();
  EXPECT_EQ(peer.receive(2000), std::string("\x00\x02\x00\x00\x00\x07\x00\x03"
                                            "app\x89PNG",
                                            15));

  // A large write that the connection cannot take at once drains over the next frames.
  const std::string large(4 * 1024 * 1024, 'z');
  socket->writeUTFBytes(large);
  socket->flush();
  std::string received;
  // The condition also empties the peer's side. Without these reads the connection would stay full
  // and the rest of the 4 MiB could never leave.
  ASSERT_TRUE(driver.until([&] {
    received += peer.receive(1);
    return received.size() >= large.size();
  }));
  EXPECT_EQ(received, large);

  peer.send("last");
  // The peer has read everything sent to it, so this is an orderly end and not a reset, which
  // would count as an error.
  peer.hangUp();
  ASSERT_TRUE(driver.until([&] { return record.count("close") == 1; }));
  EXPECT_FALSE(socket->connected());
  EXPECT_EQ(socket->readUTFBytes(4), "last") << "bytes that came before the close stay readable";
  EXPECT_THROW(socket->writeByte(1), std::logic_error);
  EXPECT_THROW(socket->flush(), std::logic_error);
  EXPECT_EQ(record.count("ioError"), 0);
}

TEST_F(SocketTest, FailuresEndInTheirErrorEvent) {
  // A port that was just free: nothing listens there.
  int closedPort = 0;
  {
    Peer gone;
    closedPort = gone.port();
  }
  // Keeps the attempt on the silent listener short; nothing else would end it.
  NetSettings::current().connectTimeoutMs = 300;
  BacklogListener silent;
  struct Case {
    const char* host;
    int port;
    const char* event;
  };
  // Ports 0 and 70000 lie outside the range 1 to 65535 and give a securityError. A refused
  // connection and one that times out both give an ioError, whether the host is an address or a
  // name.
  const Case cases[] = {
      {"127.0.0.1", closedPort, "ioError"},    {"localhost", closedPort, "ioError"},
      {"127.0.0.1", silent.port(), "ioError"}, {"127.0.0.1", 0, "securityError"},
      {"127.0.0.1", 70000, "securityError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host) + ":" + std::to_string(c.port));
    EventRecord record;
    auto socket = connect(c.host, c.port, record);
    // Waits for any ending instead of the expected event, so a wrong one shows in the comparison
    // and not as a time-out.
    ASSERT_TRUE(driver.until([&] { return record.ended(); }));
    EXPECT_EQ(record.types, std::vector<std::string>{c.event}) << record.errorText;
    EXPECT_FALSE(socket->connected());
  }
}

TEST_F(SocketTest, HostNamesAreLookedUpWithoutBlockingAndCloseIsSilent) {
  Peer peer;
  EventRecord record;
  auto socket = connect("localhost", peer.port(), record);
  // A failed lookup ends this wait too, and the next check then prints its error text.
  ASSERT_TRUE(driver.until([&] { return record.ended() || socket->connected(); }));
  EXPECT_EQ(record.types, std::vector<std::string>{"connect"}) << record.errorText;
  peer.accept();
  peer.send("data");
  // Data is already on its way here, so the checks below also show that close() discards it.
  socket->close();
  // Gives a late "socketData" or "close" event twenty frames in which to show up.
  for (int i = 0; i < 20; ++i) driver.frame();
  EXPECT_EQ(record.types, std::vector<std::string>{"connect"});
  EXPECT_EQ(socket->bytesAvailable(), 0u);
  // The pump is shared, so a count of zero also relies on the sockets of earlier tests being gone.
  EXPECT_EQ(NetworkPump::instance().clientCount(), 0u) << "a closed socket leaves the pump";
}

}  // namespace
}  // namespace runtime::net
