// capture_client: the capture tool of a debug build. Listens for the app, asks it for a photo
// once it has drawn, writes the PNG it receives and prints the app's id, the picture's size and
// whether it is blank.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kit/services/ServerMgr.h"
#include "runtime/render/ImageDecoder.h"
#include "runtime/system/RuntimeFacts.h"
#include "tools/capture_client/CaptureClient.h"

namespace {

using tools::capture_client::CaptureClient;

// The app's first frames are one colour; it has drawn its loading screen well within this.
constexpr std::chrono::seconds DRAWING_WAIT{10};
constexpr std::chrono::milliseconds ASK_AGAIN{250};

// The defaults are typed out here, while main takes the port from ServerMgr::DEFAULT_PORT and sets
// the others itself; a change there has to be repeated in this text.
constexpr const char* USAGE = R"(Usage: capture_client [options]

Listens on 127.0.0.1 for a debug build of the app (one started with --debug, or with ip.txt in
its install folder), asks it for a photo of its screen and writes the PNG file it sends. Prints
the port on the first line of standard output, then the app's id, the photo's size and whether
it is blank (every pixel one colour). A blank photo, as the app's first frames are, is asked
for again every quarter second for up to 10 seconds, until the app has drawn.

Options:
  --port N        port to listen on (default 52001, the app's; 0 takes a free one)
  --out FILE      where the PNG goes (default capture.png)
  --after MS      ask once, that many milliseconds after the app connects, blank or not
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

// The one colour of every pixel, as RRGGBB, or nothing when the picture has two or more.
std::optional<std::uint32_t> soleColour(const runtime::render::Image& picture) {
  const std::uint32_t first = picture.pixel32(0, 0);
  for (int y = 0; y < picture.height(); ++y) {
    const std::uint32_t* row = picture.row(y);
    for (int x = 0; x < picture.width(); ++x) {
      if (row[x] != first) return std::nullopt;
    }
  }
  return first & 0xFFFFFF;
}

}  // namespace

int main(int argc, char** argv) {
  int port = kit::services::ServerMgr::DEFAULT_PORT;
  int timeoutSeconds = 60;
  std::optional<int> afterMs;
  std::filesystem::path out = "capture.png";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::cout << USAGE;
      return 0;
    }
    if (i + 1 >= argc) return fail("missing value for " + std::string(arg) + " (see --help)");
    const std::string_view value = argv[++i];
    if (arg == "--port") {
      const auto parsed = number(value);
      if (!parsed || *parsed > 65535) return fail("--port needs 0 to 65535");
      port = *parsed;
    } else if (arg == "--out") {
      out = value;
    } else if (arg == "--after") {
      afterMs = number(value);
      if (!afterMs) return fail("--after needs a number of milliseconds");
    } else if (arg == "--timeout") {
      const auto parsed = number(value);
      if (!parsed || *parsed == 0) return fail("--timeout needs a positive number of seconds");
      timeoutSeconds = *parsed;
    } else {
      return fail("unknown option " + std::string(arg) + " (see --help)");
    }
  }
  try {
    using Clock = CaptureClient::Clock;
    CaptureClient client(port);
    std::cout << client.port() << std::endl;
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    client.accept(deadline);
    if (afterMs)
      client.pause(std::min(deadline, Clock::now() + std::chrono::milliseconds(*afterMs)));
    // Photos are of the device's screen, as large as a screen may be.
    const runtime::render::ImageDecoder decoder(runtime::system::RuntimeFacts::MAX_SCREEN_SIDE,
                                                runtime::system::RuntimeFacts::MAX_SCREEN_SIDE);
    const auto drawingEnd = std::min(deadline, Clock::now() + DRAWING_WAIT);
    CaptureClient::Photo photo;
    std::optional<std::uint32_t> blank;
    int asked = 0;
    do {
      if (asked++ > 0) {
        try {
          client.pause(Clock::now() + ASK_AGAIN);
          photo = client.askForPhoto(deadline);
        } catch (const std::runtime_error& e) {
          // The app went before it drew: the blank photo is all there is.
          std::cerr << "capture_client: " << e.what() << "; keeping the blank photo\n";
          break;
        }
      } else {
        photo = client.askForPhoto(deadline);
      }
      if (runtime::render::ImageDecoder::sniff(photo.png) !=
          runtime::render::ImageDecoder::Format::PNG) {
        return fail("the app's photo is not a PNG file");
      }
      blank = soleColour(decoder.decode(photo.png));
    } while (blank && !afterMs && Clock::now() < drawingEnd);
    const auto size = runtime::render::ImageDecoder::probe(photo.png);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(photo.png.data()),
               static_cast<std::streamsize>(photo.png.size()));
    if (!file.flush()) return fail("cannot write " + out.string());
    std::cout << "app id: " << photo.appId << '\n'
              << "photo: " << size->width << "x" << size->height << " pixels, " << photo.png.size()
              << " bytes, written to " << out.string() << '\n';
    if (blank) {
      char colour[8];
      std::snprintf(colour, sizeof(colour), "%06X", *blank);
      std::cout << "blank: yes, every pixel #" << colour << " (asked " << asked << " times)"
                << std::endl;
    } else {
      std::cout << "blank: no" << std::endl;
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return 0;
}
