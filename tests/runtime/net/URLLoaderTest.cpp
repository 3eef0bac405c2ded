/*
 * Runs URL loads end to end against a publisher server in a child process, raw loopback sockets
 * and files in a temporary install directory, and checks the events, the content and the requests
 * that the server logged. A test first picks the server's reply mode and the network settings,
 * then starts a loader with a record attached, and runs frames until the record sees an end. The
 * frames pump the network, so a test that stops running them receives no events. Settings and the
 * install directory are shared by the whole process, which is why the fixture puts them back after
 * each test.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "runtime/net/NetSettings.h"
#include "runtime/net/NetworkPump.h"
#include "runtime/net/URLLoader.h"
#include "runtime/system/Files.h"
#include "tests/runtime/net/BacklogListener.h"
#include "tests/runtime/net/EventRecord.h"
#include "tests/runtime/net/FrameDriver.h"
#include "tests/runtime/net/LoopbackListener.h"
#include "tests/runtime/net/PublisherServerProcess.h"
#include "tests/runtime/net/TestCertificate.h"

namespace runtime::net {
namespace {

using tests::runtime::net::BacklogListener;
using tests::runtime::net::EventRecord;
using tests::runtime::net::FrameDriver;
using tests::runtime::net::PublisherServerProcess;
using tests::runtime::net::TestCertificate;

// The record listens for just these names, so a check that nothing else arrived covers these
// events and no others.
const std::vector<const char*> LOADER_EVENTS = {"open", "progress", "complete", "ioError",
                                                "securityError"};

// Reads in binary mode so that the bytes compare exactly with a reply. A file that cannot be
// opened reads as an empty string, so a wrong path shows up as a mismatch in the test.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own server process and frame loop, so reply modes and logged requests do not
// carry over between tests. Within one test they do accumulate, which matters for the tests that
// loop over cases.
class URLLoaderTest : public ::testing::Test {
 protected:
  // Without this reset, a short time-out or a small reply limit set by one test would still apply
  // to the loads of the next.
  void TearDown() override {
    NetSettings::current() = NetSettings();
    system::Files::setInstallDirectory({});
  }

  // A fresh loader with its events recorded, started on the request.
  std::shared_ptr<URLLoader> start(const URLRequest& request, EventRecord& record,
                                   URLLoaderDataFormat format = URLLoaderDataFormat::TEXT) {
    auto loader = std::make_shared<URLLoader>();
    loader->setDataFormat(format);
    // The record is attached before load() so that it sees the load from its first event.
    record.listen(*loader, LOADER_EVENTS);
    loader->load(request);
    return loader;
  }
  // Runs frames for at most the driver's default bound of 20 seconds of real time. A failed
  // ASSERT_TRUE leaves this function but not the calling test, whose later checks still run.
  void finish(const EventRecord& record) {
    ASSERT_TRUE(driver.until([&] { return record.ended(); })) << "the load never ended";
  }

  // Declared before the driver, so the server is up before the first frame and is stopped after
  // the frame loop has gone.
  PublisherServerProcess server;
  FrameDriver driver;
};

TEST_F(URLLoaderTest, GetCarriesRawAndVariableQueryValuesIntactAndReadsTheReply) {
  // The value of o holds a bare space, which would end the target early in an HTTP request line if
  // it were sent unescaped.
  URLRequest request(server.url(
      "/ad/get-app-sspad.php?i=com.quilo.ballet&o=Linux 6.1.0-28-amd64&l=zh-CN&v=1.0.0"));
  URLVariables extra;
  // The value mixes query syntax with a two-byte UTF-8 letter. A bare & would split off a second
  // field and a bare + would be read as a space, so the value survives only if it is escaped once
  // and not twice.
  extra.set("extra", "a b&c=d/\xC3\xA9%+");
  request.data = extra;
  EventRecord record;
  auto loader = start(request, record);
  EXPECT_TRUE(record.types.empty()) << "events come from the pump, never from load()";
  finish(record);

  EXPECT_EQ(record.types.front(), "open");
  EXPECT_EQ(record.types.back(), "complete");
  EXPECT_EQ(record.count("complete"), 1);
  // The server replies with the file stored under the same path as the request, so the expected
  // text is read from disk.
  EXPECT_EQ(loader->text(), readFile(server.shippedReplies() / "ad/get-app-sspad.php"));
  EXPECT_EQ(loader->httpStatus(), 200);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& query = requests[0]["query"];
  EXPECT_EQ(requests[0]["method"], "GET");
  EXPECT_EQ(query["i"], "com.quilo.ballet");
  EXPECT_EQ(query["o"], "Linux 6.1.0-28-amd64");
  EXPECT_EQ(query["l"], "zh-CN");
  EXPECT_EQ(query["v"], "1.0.0");
  EXPECT_EQ(query["extra"], "a b&c=d/\xC3\xA9%+");
}

TEST_F(URLLoaderTest, PostSendsUrlEncodedFormFields) {
  URLRequest request(server.url("/ad/analysis.php"));
  request.method = URLRequestMethod::POST;
  URLVariables fields;
  fields.set("appID", "com.quilo.ballet");
  fields.set("newUser", "true");
  fields.set("cachePlayTimes", "3");
  // Two three-byte UTF-8 characters, then text that looks like another field. If the & were not
  // escaped, the form would hold a fifth field named more, which the size check of 4 below would
  // catch.
  fields.set("note", "\xE7\xBB\x9F\xE8\xAE\xA1 & more=1");
  request.data = fields;
  EventRecord record;
  auto loader = start(request, record);
  finish(record);

  EXPECT_EQ(record.count("complete"), 1) << record.errorText;
  EXPECT_EQ(loader->text(), "1");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["method"], "POST");
  EXPECT_EQ(requests[0]["contentType"], "application/x-www-form-urlencoded");
  // With POST the variables travel in the body, and nothing is added to the address.
  EXPECT_EQ(requests[0]["query"].size(), 0u);
  const auto& form = requests[0]["form"];
  EXPECT_EQ(form.size(), 4u);
  EXPECT_EQ(form["appID"], "com.quilo.ballet");
  EXPECT_EQ(form["newUser"], "true");
  EXPECT_EQ(form["cachePlayTimes"], "3");
  EXPECT_EQ(form["note"], "\xE7\xBB\x9F\xE8\xAE\xA1 & more=1");
}

TEST_F(URLLoaderTest, BinaryReplyArrivesWholeWithGrowingProgress) {
  // Pieces of 1500 bytes with a 20 ms pause between them spread the reply over several frames, so
  // progress can be seen to grow.
  server.control(
      {{"path", "/cp/icons.png"}, {"mode", "slow"}, {"chunkBytes", 1500}, {"chunkDelayMs", 20}});
  EventRecord record;
  auto loader = start(URLRequest(server.url("/cp/icons.png")), record, URLLoaderDataFormat::BINARY);
  finish(record);

  const std::string expected = readFile(server.shippedReplies() / "cp/icons.png");
  ASSERT_EQ(record.count("complete"), 1) << record.errorText;
  EXPECT_EQ(loader->bytes().toBytesString(), expected);
  // The bytes are handed over ready to be read from the start, not positioned after the last byte
  // written.
  EXPECT_EQ(loader->bytes().position(), 0u);
  EXPECT_TRUE(loader->text().empty());
  ASSERT_GE(record.progress.size(), 2u) << "a reply in pieces reports progress more than once";
  // Each pair is the bytes loaded and the total. Strict growth means that no progress event
  // repeats an earlier count, and the last pair must have both numbers equal to the size of the
  // file.
  for (std::size_t i = 1; i < record.progress.size(); ++i) {
    EXPECT_GT(record.progress[i].first, record.progress[i - 1].first);
  }
  EXPECT_EQ(record.progress.back().first, expected.size());
  EXPECT_EQ(record.progress.back().second, expected.size());
  EXPECT_EQ(loader->bytesLoaded(), expected.size());
}

TEST_F(URLLoaderTest, EveryServerFaultEndsInOneIoError) {
  // The looping path is requested once and then followed three times, which gives the 4 requests
  // expected for it below.
  NetSettings::current().maxRedirects = 3;
  struct Case {
    nlohmann::json mode;
    const char* path;
    // A count of 1 also shows that a dropped connection is not quietly tried again, for GET
    // requests to either path.
    std::size_t expectedRequests;
  };
  const Case cases[] = {
      {{{"mode", "status"}, {"status", 404}}, "/ad/get-ad.php", 1},
      {{{"mode", "status"}, {"status", 500}}, "/ad/get-ad.php", 1},
      {{{"mode", "drop"}}, "/ad/get-ad.php", 1},
      {{{"mode", "drop"}}, "/ad/analysis.php", 1},
      {{{"mode", "redirect"}}, "/loop", 4},
      {{{"mode", "normal"}}, "/no/reply/here.php", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode.dump() + " " + c.path);
    // The cases are const, so the path is added to a copy of the mode.
    nlohmann::json mode = c.mode;
    mode["path"] = c.path;
    server.control(mode);
    // The server's log grows across the cases, so each case compares against its own starting
    // count. It is taken after control() so that setting the mode cannot affect the difference.
    const std::size_t before = server.requests().size();
    EventRecord record;
    auto loader = start(URLRequest(server.url(c.path)), record);
    finish(record);
    EXPECT_EQ(record.count("ioError"), 1);
    EXPECT_EQ(record.count("complete"), 0);
    EXPECT_EQ(record.errorID, URLLoader::STREAM_ERROR_ID);
    EXPECT_NE(record.errorText.find(c.path), std::string::npos) << record.errorText;
    EXPECT_EQ(server.requests().size() - before, c.expectedRequests);
    // Nothing more arrives after the error.
    for (int i = 0; i < 5; ++i) driver.frame();
    EXPECT_EQ(record.ended(), true);
    EXPECT_EQ(record.types.back(), "ioError");
  }
}

TEST_F(URLLoaderTest, EmptyAndMalformedRepliesCompleteWithExactlyWhatWasSent) {
  std::string reply = readFile(server.shippedReplies() / "ad/get-ad.php");
  const std::string base = "{{base}}";
  // The stored reply holds placeholders that the server fills with its own address, so the
  // expected text needs the same replacement. Searching from the front each time still ends,
  // because the inserted address does not contain the placeholder.
  for (auto at = reply.find(base); at != std::string::npos; at = reply.find(base)) {
    reply.replace(at, base.size(), server.url(""));
  }
  struct Case {
    const char* mode;
    std::string expected;
  };
  // The malformed reply is the first half of the expanded text, rounded down (101 bytes would keep
  // 50), followed by bytes that are not valid UTF-8. The half is taken after the placeholders are
  // replaced, because that changes the length. The loader must pass the odd bytes through
  // unchanged.
  const Case cases[] = {
      {"empty", ""},
      {"malformed", reply.substr(0, reply.size() / 2) + "\xff\xfe<?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    server.control({{"path", "/ad/get-ad.php"}, {"mode", c.mode}});
    EventRecord record;
    auto loader = start(URLRequest(server.url("/ad/get-ad.php")), record);
    finish(record);
    EXPECT_EQ(record.count("complete"), 1) << record.errorText;
    EXPECT_EQ(loader->text(), c.expected);
  }
}

TEST_F(URLLoaderTest, TotalTimeOutEndsASilentServerInIoError) {
  // The 300 ms limit runs out long before the server's delay of 20 seconds, so the error has to
  // come from the client's own clock.
  NetSettings::current().totalTimeoutMs = 300;
  server.control({{"path", "/ad/get-ad.php"}, {"mode", "delay"}, {"delayMs", 20000}});
  EventRecord record;
  auto loader = start(URLRequest(server.url("/ad/get-ad.php")), record);
  finish(record);
  EXPECT_EQ(record.count("ioError"), 1);
  EXPECT_NE(record.errorText.find("timed out"), std::string::npos) << record.errorText;
}

TEST_F(URLLoaderTest, ConnectTimeOutEndsAnUnansweredConnectInIoError) {
  // The total limit keeps its default here, so the short connect limit is the one under test.
  NetSettings::current().connectTimeoutMs = 300;
  BacklogListener listener;
  EventRecord record;
  auto loader =
      start(URLRequest("http://127.0.0.1:" + std::to_string(listener.port()) + "/"), record);
  finish(record);
  EXPECT_EQ(record.count("ioError"), 1);
  EXPECT_NE(record.errorText.find("timed out"), std::string::npos) << record.errorText;
}

TEST_F(URLLoaderTest, FramesKeepRunningWhileAReplyIsInFlight) {
  server.control({{"path", "/ad/get-ad.php"}, {"mode", "delay"}, {"delayMs", 1500}});
  EventRecord record;
  auto loader = start(URLRequest(server.url("/ad/get-ad.php")), record);
  const std::uint64_t first = driver.frames();
  auto longest = std::chrono::steady_clock::duration::zero();
  // The condition runs and times a frame itself, in addition to the frames that until() runs
  // between checks. Both kinds count in driver.frames(), but longest covers only the timed ones.
  ASSERT_TRUE(driver.until([&] {
    const auto before = std::chrono::steady_clock::now();
    driver.frame();
    longest = std::max(longest, std::chrono::steady_clock::now() - before);
    return record.ended();
  }));
  EXPECT_EQ(record.count("complete"), 1) << record.errorText;
  // A frame that waited for the reply would take the whole delay; these run on regardless.
  EXPECT_GT(driver.frames() - first, 100u);
  // The bound is a third of the 1500 ms delay: a frame that blocked for the reply would exceed it,
  // while a slow machine still has room. The count of 100 frames above asks for no more than one
  // frame every 15 ms.
  EXPECT_LT(longest, std::chrono::milliseconds(500));
}

TEST_F(URLLoaderTest, ReplySizeLimitHoldsWithAndWithoutAnnouncedLength) {
  // The limit is inclusive: 1000 bytes complete and 1001 fail.
  NetSettings::current().maxReplyBytes = 1000;
  struct Case {
    long long bytes;
    bool chunked;
    bool completes;
  };
  // With an announced length the excess can be known from the header, while a chunked reply gives
  // it away only as the bytes are counted. The case of 200000 bytes overshoots by far, not just by
  // one byte.
  const Case cases[] = {
      {1000, false, true}, {1001, false, false},  {1000, true, true},
      {1001, true, false}, {200000, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes) + (c.chunked ? " chunked" : " with length"));
    server.control(
        {{"path", "/big"}, {"mode", "large"}, {"bytes", c.bytes}, {"chunked", c.chunked}});
    EventRecord record;
    auto loader = start(URLRequest(server.url("/big")), record, URLLoaderDataFormat::BINARY);
    finish(record);
    if (c.completes) {
      EXPECT_EQ(record.count("complete"), 1) << record.errorText;
      EXPECT_EQ(loader->bytes().length(), static_cast<std::size_t>(c.bytes));
    } else {
      EXPECT_EQ(record.count("ioError"), 1);
      EXPECT_NE(record.errorText.find("larger than 1000 bytes"), std::string::npos)
          << record.errorText;
    }
  }
}

TEST_F(URLLoaderTest, RelativeNamesLoadInstalledFilesAndNothingElseLeavesHttp) {
  // The process id keeps test runs that share the temporary directory apart.
  const auto install =
      std::filesystem::temp_directory_path() / ("net-install-" + std::to_string(::getpid()));
  std::filesystem::create_directories(install / "sub");
  // The file starts with a UTF-8 byte order mark. The expected text has none, so a TEXT load drops
  // it, while the BINARY case below keeps the same three bytes.
  std::ofstream(install / "res.txt", std::ios::binary) << "\xEF\xBB\xBFline one\nline two\n";
  // The length is given because the data starts with a zero byte; built from the literal alone,
  // the string would be empty.
  std::ofstream(install / "sub" / "data.bin", std::ios::binary)
      << std::string("\x00\x01\xEF\xBB\xBF", 5);
  system::Files::setInstallDirectory(install);
  // The request itself is plain HTTP, so this case shows that the target of a redirect is checked
  // as well as the first address.
  server.control({{"path", "/to-ftp"}, {"mode", "redirect"}, {"location", "ftp://127.0.0.1/x"}});

  struct Case {
    std::string name;
    URLLoaderDataFormat format;
    const char* event;
    std::string content;
  };
  // A name may climb as long as it stays inside: sub/../sub goes one level down, back to the root
  // and down again, while sub/../../res.txt ends one level above the root and is refused. A
  // missing file inside the root is an ioError, which keeps absent and forbidden names apart.
  const Case cases[] = {
      {"res.txt", URLLoaderDataFormat::TEXT, "complete", "line one\nline two\n"},
      {"sub/../sub/data.bin", URLLoaderDataFormat::BINARY, "complete",
       std::string("\x00\x01\xEF\xBB\xBF", 5)},
      {"missing.txt", URLLoaderDataFormat::TEXT, "ioError", ""},
      {"../res.txt", URLLoaderDataFormat::TEXT, "securityError", ""},
      {"sub/../../res.txt", URLLoaderDataFormat::TEXT, "securityError", ""},
      {"/etc/hostname", URLLoaderDataFormat::TEXT, "securityError", ""},
      {"file:///etc/hostname", URLLoaderDataFormat::TEXT, "securityError", ""},
      {"ftp://127.0.0.1/res.txt", URLLoaderDataFormat::TEXT, "securityError", ""},
      {server.url("/to-ftp"), URLLoaderDataFormat::TEXT, "securityError", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventRecord record;
    auto loader = start(URLRequest(c.name), record, c.format);
    // Local files and refused names also report through the pump, so a caller may treat all loads
    // alike and add listeners after load().
    EXPECT_TRUE(record.types.empty());
    finish(record);
    EXPECT_EQ(record.types.back(), c.event) << record.errorText;
    EXPECT_EQ(record.count(c.event), 1);
    if (c.format == URLLoaderDataFormat::TEXT) {
      EXPECT_EQ(loader->text(), c.content);
    } else {
      EXPECT_EQ(loader->bytes().toBytesString(), c.content);
    }
  }
  std::filesystem::remove_all(install);
}

TEST_F(URLLoaderTest, CloseSilencesALoadAndReloadingFromAnErrorRetries) {
  server.control({{"path", "/ad/get-ad.php"}, {"mode", "delay"}, {"delayMs", 500}});
  EventRecord closed;
  auto loader = start(URLRequest(server.url("/ad/get-ad.php")), closed);
  // Waiting for open makes sure that close() interrupts a load already under way, not one that has
  // yet to start.
  ASSERT_TRUE(driver.until([&] { return closed.count("open") == 1; }));
  loader->close();
  // 60 rounds of 15 ms take at least 900 ms, well past the server's delay of 500 ms, so a reply
  // that still got through would be recorded.
  for (int i = 0; i < 60; ++i) {
    driver.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  EXPECT_EQ(closed.types, std::vector<std::string>{"open"});

  // The first attempt fails; its error handler starts the same load again, as a retrying queue
  // does.
  server.control({{"path", "/ad/get-ad.php"}, {"mode", "status"}, {"status", 500}, {"times", 1}});
  EventRecord retried;
  auto retrying = std::make_shared<URLLoader>();
  retried.listen(*retrying, LOADER_EVENTS);
  const URLRequest request(server.url("/ad/get-ad.php"));
  // The handler holds a plain pointer because a shared_ptr kept in the loader's own listener would
  // keep the loader alive for good. The request is captured by reference and has to outlive the
  // retry.
  URLLoader* target = retrying.get();
  retrying->addEventListener("ioError",
                             [target, &request](events::Event&) { target->load(request); });
  retrying->load(request);
  // finish() would not do here, since the record already counts as ended after the first ioError.
  // The mode applies to one reply, so the second attempt gets the normal one.
  ASSERT_TRUE(driver.until([&] { return retried.count("complete") == 1; }));
  EXPECT_EQ(retried.count("ioError"), 1);
  EXPECT_FALSE(retrying->text().empty());
}

TEST_F(URLLoaderTest, ALoaderTheCallerLetsGoStillDeliversItsEnd) {
  int completes = 0;
  // Watches the loader without keeping it alive.
  std::weak_ptr<URLLoader> watch;
  {
    auto loader = std::make_shared<URLLoader>();
    loader->addEventListener("complete", [&completes](events::Event&) { ++completes; });
    loader->load(URLRequest(server.url("/ad/analysis.php")));
    watch = loader;
  }
  // The test's own pointer is gone by now, so the running load must be what keeps the loader
  // alive, as the pump's single client.
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(NetworkPump::instance().clientCount(), 1u);
  ASSERT_TRUE(driver.until([&] { return completes == 1; }));
  EXPECT_TRUE(watch.expired()) << "the loader is released once its load has ended";
  EXPECT_EQ(NetworkPump::instance().clientCount(), 0u) << "an ended load leaves the pump";
}

// A host that waits on the network blocks on the transfers' sockets: a peer that has taken the
// request and stays silent leaves the wait to its bound, and its reply ends the wait at once.
TEST_F(URLLoaderTest, WaitingOnTheNetworkEndsWhenTheSilentPeerAnswers) {
  tests::runtime::net::LoopbackListener listener(4);
  EventRecord record;
  auto loader =
      start(URLRequest("http://127.0.0.1:" + std::to_string(listener.port()) + "/x"), record);
  int peer = -1;
  std::string request;
  ASSERT_TRUE(driver.until([&] {
    // The flag makes the accepted socket non-blocking, so recv() returns at once when nothing has
    // arrived and the frames that move the client can go on.
    if (peer < 0) peer = ::accept4(listener.fd(), nullptr, nullptr, SOCK_NONBLOCK);
    char buffer[4096];
    const ssize_t got = peer < 0 ? -1 : ::recv(peer, buffer, sizeof buffer, 0);
    if (got > 0) request.append(buffer, static_cast<std::size_t>(got));
    // The blank line ends the request's header. It may arrive in pieces, so the search runs over
    // everything gathered so far.
    return request.find("\r\n\r\n") != std::string::npos;
  }));
  // A few more frames give the load a chance to end wrongly while the peer is silent.
  for (int i = 0; i < 3; ++i) driver.frame();
  EXPECT_FALSE(record.ended());
  // The length tells the client that the reply is whole after five bytes, as the peer keeps its
  // connection open until the end of the test.
  const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
  ASSERT_EQ(::send(peer, reply.data(), reply.size(), 0), static_cast<ssize_t>(reply.size()));
  // The reply is already on its way, so the wait should return long before its bound of one
  // minute. The single frame after it must then deliver the end.
  EXPECT_TRUE(NetworkPump::instance().wait(60000));
  driver.frame();
  EXPECT_EQ(record.types.back(), "complete") << record.errorText;
  EXPECT_EQ(loader->text(), "hello");
  ::close(peer);
}

TEST_F(URLLoaderTest, HttpsTrustsOnlyACertificateThatChecksOut) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("net-tls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  TestCertificate::write(folder / "loopback.pem", folder / "loopback.key", "IP:127.0.0.1");
  TestCertificate::write(folder / "other.pem", folder / "other.key", "DNS:example.invalid");
  struct Case {
    const char* certificate;
    bool trusted;
    const char* event;
  };
  // The cases vary trust and host name separately, so the checks of the issuer and of the name are
  // each seen to fail alone.
  const Case cases[] = {
      {"loopback", false, "ioError"},  // self-signed, unknown to the system's authorities
      {"loopback", true, "complete"},
      {"other", true, "ioError"},  // trusted, but made out to another host
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.certificate) + (c.trusted ? " trusted" : ""));
    const std::string name = c.certificate;
    // The certificate is a start argument, so each case needs a server of its own.
    PublisherServerProcess secure({"--tls-cert", (folder / (name + ".pem")).string(), "--tls-key",
                                   (folder / (name + ".key")).string()});
    // A self-signed certificate is its own issuer, so naming it as the authority file is enough to
    // trust it. It is set in each case because the setting lasts from one to the next.
    NetSettings::current().caFile = c.trusted ? (folder / (name + ".pem")).string() : "";
    EventRecord record;
    auto loader =
        start(URLRequest("https://127.0.0.1:" + std::to_string(secure.port()) + "/ad/analysis.php"),
              record);
    finish(record);
    EXPECT_EQ(record.types.back(), c.event) << record.errorText;
    // The reply of this path is the text 1; a refused connection must leave no text behind.
    EXPECT_EQ(loader->text(), c.trusted && name == "loopback" ? "1" : "");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace runtime::net
