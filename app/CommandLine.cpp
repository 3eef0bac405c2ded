/*
 * Turns the program's arguments into a CommandLine and prints the help text, both from one table
 * of options. The parser looks each argument up in that table, settles whether a value belongs to
 * it and where it comes from, and only then stores it in the matching field through a chain of
 * name comparisons. Bad input leaves as std::invalid_argument, so a caller gets either a complete
 * result or none. A new option needs both a table row and a branch in the chain.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace app {

namespace {

struct Option {
  const char* name;
  // The placeholder shown in the help and in the "needs" error. Null means the option takes no
  // value, and the parser then rejects an inline one.
  const char* value;
  const char* help;
};

// The help lists the options in this order. Continuation lines inside a help string carry their
// own six spaces to line up with the indent usage() puts before the first. --demo has no
// placeholder although it accepts a word, because parse() handles it before the general value
// rules.
constexpr Option OPTIONS[] = {
    {"--headless", nullptr,
     "no window and no sound device; the clock moves only as the script says (without\n"
     "      --script, an autoplay writes screenshots to --out)"},
    {"--script", "FILE", "drive the run with a script of commands (also in a window)"},
    {"--out", "DIR",
     "where screenshots, saved pictures and recorded sound of the run go (made if missing)"},
    {"--publisher", "URL",
     "the publisher's base address (default: the environment variable PLUMERINA_PUBLISHER)"},
    {"--language", "CODE", "the language the program reads, for example en, zh-CN"},
    {"--os", "NAME", "the operating system name the program reads"},
    {"--screen", "WxH",
     "the device's screen in pixels, for example 1280x720, at most 8192 a side (default: the\n"
     "      game's own size); a window opens at that size, scaled down to fit the desktop"},
    {"--density", "N",
     "the screen's pixels per density-independent unit, 0.5 to 8 (default: as devices of\n"
     "      that screen have it: 1 on 800x600, 2 on a 720x1280 phone or a 2048x1536 tablet)"},
    {"--fullscreen", nullptr, "open the window full screen (F11 toggles it)"},
    {"--install-dir", "DIR", "where the app's installed files are (default: beside the program)"},
    {"--storage-dir", "DIR",
     "where the app keeps its private files (default: the XDG data folder of the app)"},
    {"--debug", nullptr,
     "run as a debug build, as the marker ip.txt in the install directory makes every run\n"
     "      (nothing is written there)"},
    {"--capture-port", "PORT",
     "the port a debug build's capture tool (tools/capture_client) listens on (default 52001)"},
    {"--setting", "KEY=VALUE",
     "an app setting for this run, by its key in the settings' properties form, for example\n"
     "      joypad_enabled=1 (the on-screen joypad); may be given more than once"},
    {"--ad-unsupported", "NETWORK",
     "the simulated ad network admob, baidu or all reports this device unsupported"},
    {"--ad-fail", nullptr, "every request of the simulated ad networks fails to load"},
    {"--demo", nullptr,
     "play the runtime's demo scene instead of the game; --demo engine plays the engine's\n"
     "      demo game"},
    {"--help", nullptr, "show this help and exit"},
};

// Whether an argument is one of the options, so that a forgotten value ("--out --headless") is
// not taken as the value; a value that looks like an option goes inline ("--out=--x").
bool isOption(const std::string& argument) {
  // Without an equals sign, find gives npos and substr keeps the whole argument. So "--out=x"
  // counts as an option, while an unknown "--foo" does not and can still be taken as a value.
  const std::string name = argument.substr(0, argument.find('='));
  for (const Option& option : OPTIONS) {
    if (name == option.name) return true;
  }
  return false;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> inlineValue;
    // Splits at the first equals sign only, so "--setting=joypad_enabled=1" becomes the name
    // "--setting" and the value "joypad_enabled=1".
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      inlineValue = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const Option* option = nullptr;
    for (const Option& candidate : OPTIONS) {
      if (name == candidate.name) option = &candidate;
    }
    // Stray words without dashes end here too. The message quotes the argument whole, since name
    // may have lost its inline value.
    if (!option) throw std::invalid_argument("unknown option '" + arguments[i] + "'");
    if (name == "--demo") {
      line.demo = true;
      // Its one optional value, which is never taken for an option's.
      if (!inlineValue && i + 1 < arguments.size() && arguments[i + 1] == "engine") {
        inlineValue = arguments[++i];
      }
      // An empty inline value, as in "--demo=", is rejected here as well.
      if (inlineValue && *inlineValue != "engine") {
        throw std::invalid_argument("--demo takes engine or nothing, not '" + *inlineValue + "'");
      }
      // Any value left at this point is "engine". A later plain --demo sets this back to false.
      line.engineDemo = inlineValue.has_value();
      // The general rules below would refuse "--demo=engine", as the table gives this option no
      // value.
      continue;
    }
    std::string value;
    if (option->value) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < arguments.size() && !isOption(arguments[i + 1])) {
        // Advancing i consumes the value, so the loop does not read it as an option of its own.
        value = arguments[++i];
      } else {
        throw std::invalid_argument(name + " needs " + option->value);
      }
      // Catches "--out=" as well as an empty separate argument, so the branches below never see an
      // empty value for an option that needs one.
      if (value.empty()) throw std::invalid_argument(name + " needs " + option->value);
    } else if (inlineValue) {
      throw std::invalid_argument(name + " takes no value");
    }

    if (name == "--headless") {
      line.headless = true;
    } else if (name == "--script") {
      line.script = value;
    } else if (name == "--out") {
      line.out = value;
    } else if (name == "--publisher") {
      line.publisher = value;
    } else if (name == "--language") {
      line.language = value;
    } else if (name == "--os") {
      line.os = value;
    } else if (name == "--screen") {
      line.screen = runtime::system::RuntimeFacts::parseScreenSize(value);
      // An empty optional means the text did not parse; a size that parsed but is too large gets
      // its own message below.
      if (!line.screen) throw std::invalid_argument("--screen needs WxH, not '" + value + "'");
      constexpr int largest = runtime::system::RuntimeFacts::MAX_SCREEN_SIDE;
      if (line.screen->width > largest || line.screen->height > largest) {
        throw std::invalid_argument("--screen takes at most " + std::to_string(largest) +
                                    " pixels a side, not '" + value + "'");
      }
    } else if (name == "--density") {
      line.density = runtime::system::RuntimeFacts::parseDensity(value);
      if (!line.density) {
        throw std::invalid_argument("--density needs a number from 0.5 to 8, not '" + value + "'");
      }
    } else if (name == "--fullscreen") {
      line.fullScreen = true;
    } else if (name == "--install-dir") {
      line.installDir = value;
    } else if (name == "--storage-dir") {
      line.storageDir = value;
    } else if (name == "--debug") {
      line.debug = true;
    } else if (name == "--capture-port") {
      int port = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
      // from_chars stops at the first character that is no digit, so the end check is what refuses
      // "80x". "70000" parses and fails the range, and a number too big for int is reported
      // through error.
      if (error != std::errc() || end != value.data() + value.size() || port < 1 || port > 65535) {
        throw std::invalid_argument("--capture-port needs 1 to 65535, not '" + value + "'");
      }
      line.capturePort = port;
    } else if (name == "--setting") {
      const auto equals = value.find('=');
      // The key must not be empty but the value may be: "=1" and "key" fail, while "key=" passes.
      if (equals == 0 || equals == std::string::npos) {
        throw std::invalid_argument("--setting needs KEY=VALUE, not '" + value + "'");
      }
      // Repeated settings are appended in command-line order, whereas repeating another option
      // with a value replaces the earlier one.
      line.settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (name == "--ad-unsupported") {
      if (value != "admob" && value != "baidu" && value != "all") {
        throw std::invalid_argument("--ad-unsupported needs admob, baidu or all, not '" + value +
                                    "'");
      }
      line.adUnsupported = value;
    } else if (name == "--ad-fail") {
      line.adFail = true;
    } else {
      // Only --help should get here; a table row without a branch above would also ask for help.
      // Parsing goes on afterwards, so a bad argument after --help still throws.
      line.help = true;
    }
  }
  return line;
}

std::string CommandLine::usage() {
  std::string text =
      "Usage: plumerina [OPTIONS]\n"
      "Plays Plumerina in a window, or headless when asked or when there is no display.\n\n"
      "Options:\n";
  for (const Option& option : OPTIONS) {
    std::string left = std::string("  ") + option.name;
    if (option.value) left += std::string(" ") + option.value;
    text += left + "\n      " + option.help + "\n";
  }
  // This part is fixed text, not built from a table, so it has to be edited by hand when the
  // script commands change.
  text +=
      "\nScript commands (one a line, # starts a comment; POS is X Y in stage coordinates or an\n"
      "instance path: /a/b from the stage, //name the first visible instance of that name,\n"
      "//name/child its child, @DX,DY after a path offsets the point from the centre):\n"
      "  frames N | ms N                      advance the clock N frames / N milliseconds\n"
      "  until PATH visible|hidden|frame N [within MS]\n"
      "                                       advance until it holds (default bound 10000 ms)\n"
      "  down POS | move POS | up POS         the pointer\n"
      "  tap POS                              down and up at one place, then the click\n"
      "  drag POS POS [STEPS]                 down at the first, moves in steps, up at the second\n"
      "  key CODE | keyup CODE                a key by code or name (13, ENTER, BACK, F2, A)\n"
      "  answer N                             answer the open dialog with button N\n"
      "  shot NAME                            write OUT/NAME.png of the screen\n"
      "  expect PATH visible|hidden|frame N|exists|missing\n"
      "                                       fail the run when it does not hold\n"
      "  quit                                 end the run\n"
      "A failing step names the script's file and line and the instance, and the run exits 1.\n";
  return text;
}

}  // namespace app
