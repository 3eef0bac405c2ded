// capture_client: the capture tool of a debug build. Listens for the app, asks it for a photo,
// writes the PNG it receives and prints the app's id and the picture's size.
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "kit/services/ServerMgr.h"
#include "runtime/render/ImageDecoder.h"
#include "tools/capture_client/CaptureClient.h"

namespace {

using tools::capture_client::CaptureClient;

// The defaults are typed out here, while main takes the port from ServerMgr::DEFAULT_PORT and sets
// the others itself; a change there has to be repeated in this text.
constexpr const char* USAGE = R"(Usage: capture_client [options]

Listens on 127.0.0.1 for a debug build of the app (one started with --debug, or with ip.txt in
its install folder), asks it for a photo of its screen and writes the PNG file it sends. Prints
the port on the first line of standard output, then the app's id and the photo's size.

Options:
  --port N        port to listen on (default 52001, the app's; 0 takes a free one)
  --out FILE      where the PNG goes (default capture.png)
  --timeout S     seconds to wait for the app and its photo (default 60)
  --help          this text
)";

// Writes to standard error, so standard output carries only the port and the results, and returns
// the exit status for main to pass on.
int fail(const std::string& message) {
  std::cerr << "capture_client: " << message << '\n';
  return 1;
}

// Accepts a whole non-negative decimal number and nothing else: "80x" stops before the end, "" and
// "+5" do not parse, "-1" is below zero, and a value too large for int is reported as an error.
std::optional<int> number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  int port = kit::services::ServerMgr::DEFAULT_PORT;
  int timeoutSeconds = 60;
  std::filesystem::path out = "capture.png";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Options are handled from left to right, so a bad one ahead of --help is reported first.
    if (arg == "--help") {
      std::cout << USAGE;
      return 0;
    }
    // Every option but --help takes a value, and this comes before the name is looked at: an
    // unknown option in last place is reported as missing its value.
    if (i + 1 >= argc) return fail("missing value for " + std::string(arg) + " (see --help)");
    const std::string_view value = argv[++i];
    if (arg == "--port") {
      const auto parsed = number(value);
      if (!parsed || *parsed > 65535) return fail("--port needs 0 to 65535");
      port = *parsed;
    } else if (arg == "--out") {
      out = value;
    } else if (arg == "--timeout") {
      const auto parsed = number(value);
      // Zero would put the deadline at the present moment and time out before the app could
      // connect.
      if (!parsed || *parsed == 0) return fail("--timeout needs a positive number of seconds");
      timeoutSeconds = *parsed;
    } else {
      return fail("unknown option " + std::string(arg) + " (see --help)");
    }
  }
  try {
    CaptureClient client(port);
    // std::endl flushes, so a script that passed port 0 can read the real port while takePhoto is
    // still waiting.
    std::cout << client.port() << std::endl;
    const CaptureClient::Photo photo = client.takePhoto(std::chrono::seconds(timeoutSeconds));
    using runtime::render::ImageDecoder;
    const auto size = ImageDecoder::probe(photo.png);
    // Checked before the output file is opened, since opening truncates it: a bad picture leaves
    // an earlier capture as it was.
    if (ImageDecoder::sniff(photo.png) != ImageDecoder::Format::PNG || !size) {
      return fail("the app's photo is not a PNG file");
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(photo.png.data()),
               static_cast<std::streamsize>(photo.png.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers all three steps.
    if (!file.flush()) return fail("cannot write " + out.string());
    std::cout << "app id: " << photo.appId << '\n'
              << "photo: " << size->width << "x" << size->height << " pixels, " << photo.png.size()
              << " bytes, written to " << out.string() << std::endl;
  } catch (const std::exception& e) {
    // Timeouts, a taken port and a dropped link all arrive here as exceptions and end with status
    // 1.
    return fail(e.what());
  }
  return 0;
}
