/*
 * Runs the publisher server as a separate process and talks to it over HTTP on loopback. Reply
 * modes are set through /_control or the command line, ordinary requests then show their effect,
 * and the request log shows what the server understood. Further tests cover the README's reset
 * command, replies read from a folder, shutdown by signal and refused options. Each test starts
 * its own server, so modes and logs do not carry over.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/runtime/net/PublisherServerProcess.h"
#include "tests/runtime/system/SourceTree.h"

namespace tools::publisher_server {
namespace {

using tests::runtime::net::PublisherServerProcess;

// Gives -1 when no reply arrives at all, which no HTTP status can be mistaken for.
int statusOf(httplib::Client& client, const std::string& path) {
  const auto reply = client.Get(path.c_str());
  return reply ? reply->status : -1;
}

TEST(PublisherServerTest, ModesSwitchWhileRunningCountDownAndValidate) {
  PublisherServerProcess server;
  httplib::Client client("127.0.0.1", server.port());

  // With "times" at 2 the mode serves two requests and then lapses, so the third gets the normal
  // 200.
  server.control({{"path", "/ad/get-ad.php"}, {"mode", "status"}, {"status", 404}, {"times", 2}});
  EXPECT_EQ(statusOf(client, "/ad/get-ad.php"), 404);
  EXPECT_EQ(statusOf(client, "/ad/get-ad.php"), 404);
  EXPECT_EQ(statusOf(client, "/ad/get-ad.php"), 200);

  // "*" stands for every path without an entry of its own: get-ad.php now gives 503, while
  // analysis.php keeps to its own mode and answers 200 with an empty body.
  server.control(nlohmann::json::array({{{"path", "*"}, {"mode", "status"}, {"status", 503}},
                                        {{"path", "/ad/analysis.php"}, {"mode", "empty"}}}));
  EXPECT_EQ(statusOf(client, "/ad/get-ad.php"), 503);
  const auto empty =
      client.Post("/ad/analysis.php", "appID=x", "application/x-www-form-urlencoded");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 200);
  EXPECT_EQ(empty->body, "");

  // A refused entry changes nothing, not even the valid entries sent with it.
  for (const char* body :
       {"not json", R"({"mode": "status"})", R"({"path": "/x", "mode": "bogus"})",
        R"([{"path": "/a", "mode": "empty"}, {"path": "/b", "status": "x"}])",
        R"({"path": "/x", "mode": "status", "status": 99})"}) {
    const auto refused = client.Post("/_control", body, "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400) << body;
  }
  const auto modes = client.Get("/_control");
  ASSERT_TRUE(modes);
  const auto table = nlohmann::json::parse(modes->body);
  // The two entries are "*" and analysis.php. The used-up get-ad.php entry is gone, and "/a",
  // valid but sent along with a bad entry, was not added.
  EXPECT_EQ(table.size(), 2u) << table.dump();
  EXPECT_EQ(table["*"]["status"], 503);

  ASSERT_TRUE(client.Post("/_control/reset", "", "text/plain"));
  EXPECT_EQ(statusOf(client, "/ad/get-ad.php"), 200);
  EXPECT_EQ(statusOf(client, "/ad/analysis.php"), 200);
}

// The README's own command for a reset, run as a reader would run it.
TEST(PublisherServerTest, TheReadmesResetCommandResetsEveryPath) {
  std::ifstream readme(tests::sourceTree() / "tools/publisher_server/README.md");
  std::string command;
  for (std::string line; std::getline(readme, line);) {
    // Cuts off a trailing shell comment, which would otherwise swallow the redirection appended
    // below. If several lines match, the last one counts.
    if (line.find("/_control/reset") != std::string::npos) command = line.substr(0, line.find('#'));
  }
  ASSERT_FALSE(command.empty()) << "the README shows no reset command";
  PublisherServerProcess server;
  // Makes every path fail first, so that the 200 at the end can only come from the reset.
  server.control({{"path", "*"}, {"mode", "status"}, {"status", 503}});
  const std::size_t port = command.find("PORT");
  ASSERT_NE(port, std::string::npos) << command;
  command.replace(port, 4, std::to_string(server.port()));
  // -s hides curl's progress meter and -S keeps its error messages, which 2>&1 brings into the
  // same pipe. A successful run therefore outputs the reply body and nothing else.
  FILE* pipe =
      popen(("curl -s -S " + command.substr(command.find("curl") + 4) + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  // Reads up to end of file before pclose, so curl is not cut off while still writing.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  // curl also exits with 0 on an HTTP error status, so the exact body is compared as well.
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(output, "{\"ok\":true}\n") << command;
  httplib::Client client("127.0.0.1", server.port());
  EXPECT_EQ(statusOf(client, "/ad/get-ad.php"), 200);
}

TEST(PublisherServerTest, RepliesComeFromTheFolderNameTheServerAndStayInside) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const auto root =
      std::filesystem::temp_directory_path() / ("publisher-replies-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "replies" / "ad");
  // Lies next to the served folder, one level up, where a path that climbs out would find it. The
  // temporary streams close at the end of their statements, so both files are complete before the
  // server starts.
  std::ofstream(root / "secret.txt") << "outside";
  std::ofstream(root / "replies" / "ad" / "get-ad.php") << R"({"result":"{{base}}/cp/x.png"})";
  PublisherServerProcess server({"--replies", (root / "replies").string()});
  httplib::Client client("127.0.0.1", server.port());

  // The query takes no part in finding the file, and {{base}} in its text becomes the server's own
  // address, port included.
  const auto list = client.Get("/ad/get-ad.php?i=1");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->body,
            R"({"result":"http://127.0.0.1:)" + std::to_string(server.port()) + R"(/cp/x.png"})");
  for (const char* path :
       {"/../secret.txt", "/ad/../../secret.txt", "/%2e%2e/secret.txt", "/ad", "/nothing.php"}) {
    // The paths climb out plainly, from a subfolder and percent-encoded, then name a folder and a
    // missing file; all must look alike, as a 404.
    const auto reply = client.Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
    EXPECT_EQ(reply->body.find("outside"), std::string::npos) << path;
  }
  std::filesystem::remove_all(root);
}

TEST(PublisherServerTest, LogHoldsEveryRequestWithDecodedFields) {
  PublisherServerProcess server;
  httplib::Client client("127.0.0.1", server.port());
  ASSERT_TRUE(client.Get("/ad/get-ad.php?i=a%20b&c=1&c=2"));
  ASSERT_TRUE(client.Post("/logging/log_script.php?z=1", "button_name=more%20games&game_zone=end",
                          "application/x-www-form-urlencoded"));
  ASSERT_TRUE(client.Get("/_control"));
  server.control({{"path", "/x"}, {"mode", "empty"}});

  const auto log = server.requests();
  // Two control requests were sent as well, one GET and one through control(), yet only the two
  // ordinary ones count.
  ASSERT_EQ(log.size(), 2u) << "control requests are not logged";
  EXPECT_EQ(log[0]["seq"], 1);
  EXPECT_EQ(log[0]["method"], "GET");
  EXPECT_EQ(log[0]["rawQuery"], "i=a%20b&c=1&c=2");
  EXPECT_EQ(log[0]["query"]["i"], "a b");
  // A repeated field becomes an array in order of arrival, while a single one stays a plain
  // string.
  EXPECT_EQ(log[0]["query"]["c"], nlohmann::json::array({"1", "2"}));
  EXPECT_EQ(log[1]["seq"], 2);
  EXPECT_EQ(log[1]["method"], "POST");
  EXPECT_EQ(log[1]["path"], "/logging/log_script.php");
  EXPECT_EQ(log[1]["query"]["z"], "1");
  EXPECT_EQ(log[1]["form"]["button_name"], "more games");
  EXPECT_EQ(log[1]["form"]["game_zone"], "end");
}

TEST(PublisherServerTest, CommandLineModesApplyAndASignalStopsWaitingReplies) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    PublisherServerProcess server(
        {"--mode", "/ad/get-ad.php=status:418", "--mode", "/ad/analysis.php=delay:60000"});
    httplib::Client client("127.0.0.1", server.port());
    EXPECT_EQ(statusOf(client, "/ad/get-ad.php"), 418);

    // This request blocks until the server goes away, so it needs its own thread and client. The
    // long read timeout keeps the client from giving up before the signal is sent.
    std::thread waiting([port = server.port()] {
      httplib::Client slow("127.0.0.1", port);
      slow.set_read_timeout(120, 0);
      slow.Post("/ad/analysis.php", "appID=x", "application/x-www-form-urlencoded");
    });
    while (server.requests().size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The log holds the 418 request and the delayed one by now, so the signal surely meets a reply
    // still waiting.
    const int status = server.stop(signal);
    waiting.join();
    // The server must end by its own exit with status 0, not be killed by the signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

TEST(PublisherServerTest, RefusesBadOptionsAndAddressesOffLoopback) {
  struct Case {
    std::vector<std::string> arguments;
    const char* exitStatus;
  };
  // Status 1 goes with well-formed options that cannot be honoured, status 2 with values that do
  // not parse or are out of range, such as a port above 65535.
  const Case cases[] = {
      {{"--host", "0.0.0.0"}, "(exit status 1)"},
      {{"--replies", "/nonexistent/replies"}, "(exit status 1)"},
      {{"--mode", "/x=bogus"}, "(exit status 2)"},
      {{"--port", "70000"}, "(exit status 2)"},
  };
  for (const auto& c : cases) {
    try {
      PublisherServerProcess server(c.arguments);
      ADD_FAILURE() << "started with " << c.arguments[0] << " " << c.arguments[1];
    } catch (const std::runtime_error& error) {
      // The process wrapper throws when the server does not start, with the exit status in its
      // message.
      EXPECT_NE(std::string(error.what()).find(c.exitStatus), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tools::publisher_server
