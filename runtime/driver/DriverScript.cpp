/*
 * Turns script text into commands, in two passes over the same parser. Loading parses every line
 * once for its errors alone and records where each command lies in the kept text. Asking for a
 * command later parses that stretch again and returns the result. Errors from both passes and the
 * prefix given to the driver are built by one function, so they look alike.
 */
#include "runtime/driver/DriverScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <system_error>

#include "runtime/driver/DriverError.h"
#include "runtime/driver/ScriptNumber.h"
#include "runtime/driver/shownText.h"
#include "runtime/system/Files.h"
#include "runtime/system/KeyMap.h"

namespace runtime::driver {

namespace {

using Kind = DriverCommand::Kind;
using Condition = DriverCommand::Condition;

// The largest frame count or number of milliseconds a command may ask for.
constexpr std::uint64_t MAX_COUNT = 100000000;

std::string location(const std::string& file, int line, std::string_view text) {
  return file + ":" + std::to_string(line) + ": " + shownText(text) + ": ";
}

// The tokens are views into `line`, so the text behind it must outlive them. The casts to unsigned
// char matter because std::isspace is undefined for negative values.
std::vector<std::string_view> tokenize(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // White space at the end of the line leaves start at its end, and no empty token is added.
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

// Reads the tokens of one command; every failure throws with the file, line and command.
class LineParser {
 public:
  // Holds the file name by reference and the text as views, so a parser must not outlive either.
  // Both callers use it as a temporary within one statement. One parser reads one command, as
  // index_ only moves forward.
  LineParser(const std::string& file, int line, std::string_view text)
      : file_(file), line_(line), text_(text), tokens_(tokenize(text)) {}

  DriverCommand parse() {
    DriverCommand command;
    command.line = line_;
    command.text = std::string(text_);
    // Checked before any token is read, so this message wins over a complaint about the word
    // holding the byte. The column counts from 1 at the start of the trimmed command.
    if (const std::size_t nul = text_.find('\0'); nul != std::string_view::npos) {
      fail("a NUL byte at column " + std::to_string(nul + 1) + "; scripts are plain text");
    }
    const std::string_view verb = next("a command");
    if (verb == "frames") {
      command.kind = Kind::FRAMES;
      command.count = wholeNumber(next("a frame count"), 1);
    } else if (verb == "ms") {
      command.kind = Kind::MS;
      command.ms = milliseconds(next("milliseconds"));
    } else if (verb == "until" || verb == "expect") {
      command.kind = verb == "until" ? Kind::UNTIL : Kind::EXPECT;
      command.path = path(next("an instance path"));
      // Needs command.kind already set, because exists and missing are accepted for expect only.
      condition(command);
      // For expect the word is left unread and refused below as unexpected.
      if (command.kind == Kind::UNTIL && peek() == "within") {
        next("within");
        command.withinMs = milliseconds(next("milliseconds after within"));
      }
    } else if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
      command.kind = verb == "down"   ? Kind::DOWN
                     : verb == "move" ? Kind::MOVE
                     : verb == "up"   ? Kind::UP
                                      : Kind::TAP;
      command.position = position();
    } else if (verb == "drag") {
      command.kind = Kind::DRAG;
      // Each position takes one token for a path or two for X and Y, so "drag //a 10 20 5" reads
      // the path, then 10,20, then 5 steps. Without the last number the default of 10 stays.
      command.position = position();
      command.to = position();
      if (!atEnd()) command.steps = static_cast<int>(wholeNumber(next("steps"), 1, 10000));
    } else if (verb == "key" || verb == "keyup") {
      command.kind = verb == "key" ? Kind::KEY : Kind::KEYUP;
      command.keyCode = keyCode(next("a key code"));
    } else if (verb == "answer") {
      command.kind = Kind::ANSWER;
      command.count = wholeNumber(next("a button number"), 0);
    } else if (verb == "shot") {
      command.kind = Kind::SHOT;
      command.name = shotName(next("a picture name"));
    } else if (verb == "quit") {
      command.kind = Kind::QUIT;
    } else {
      fail("unknown command '" + shownText(verb) + "'");
    }
    // Leftover words are errors, not ignored: "frames 5 6" fails on the 6.
    if (!atEnd()) fail("unexpected '" + shownText(peek()) + "'");
    return command;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw DriverError(location(file_, line_, text_) + why);
  }

  bool atEnd() const { return index_ >= tokens_.size(); }
  // Gives an empty view at the end, which equals no keyword, so callers can compare without
  // testing atEnd() first.
  std::string_view peek() const { return atEnd() ? std::string_view{} : tokens_[index_]; }
  // `what` finishes the sentence "expected ..." and is used only when the tokens have run out.
  std::string_view next(const char* what) {
    if (atEnd()) fail(std::string("expected ") + what);
    return tokens_[index_++];
  }

  double number(std::string_view token) const {
    double value = 0;
    if (!parseScriptNumber(token, value)) fail("'" + shownText(token) + "' is not a number");
    return value;
  }

  double nonNegative(std::string_view token) const {
    const double value = number(token);
    if (value < 0) fail("'" + shownText(token) + "' is negative");
    return value;
  }

  // The range is checked before the cast, so the double always fits the result. The default
  // maximum also fits an int, which the casts of frame numbers and answers rely on.
  std::uint64_t wholeNumber(std::string_view token, std::uint64_t minimum,
                            std::uint64_t maximum = MAX_COUNT) const {
    const double value = nonNegative(token);
    if (value != std::floor(value)) fail("'" + shownText(token) + "' is not a whole number");
    within(token, value, minimum, maximum);
    return static_cast<std::uint64_t>(value);
  }

  // Fractions of a millisecond are fine; the bound is that of a frame count.
  double milliseconds(std::string_view token) const {
    const double value = nonNegative(token);
    within(token, value, 0, MAX_COUNT);
    return value;
  }

  // Both ends are allowed: 10000 drag steps pass, while 10001 fails with "'10001' is out of range
  // 1..10000".
  void within(std::string_view token, double value, std::uint64_t minimum,
              std::uint64_t maximum) const {
    if (value < static_cast<double>(minimum) || value > static_cast<double>(maximum)) {
      std::ostringstream why;
      why << '\'' << shownText(token) << "' is out of range " << minimum << ".." << maximum;
      fail(why.str());
    }
  }

  InstancePath path(std::string_view token) const {
    std::string error;
    auto parsed = InstancePath::parse(token, error);
    if (!parsed) fail(error);
    return *parsed;
  }

  void condition(DriverCommand& command) {
    const std::string_view word = next("visible, hidden, frame N, exists or missing");
    if (word == "visible") {
      command.condition = Condition::VISIBLE;
    } else if (word == "hidden") {
      command.condition = Condition::HIDDEN;
    } else if (word == "frame") {
      command.condition = Condition::FRAME;
      command.frame = static_cast<int>(wholeNumber(next("a frame number"), 1));
    } else if (command.kind == Kind::EXPECT && (word == "exists" || word == "missing")) {
      command.condition = word == "exists" ? Condition::EXISTS : Condition::MISSING;
    } else {
      fail("unknown condition '" + shownText(word) + "'");
    }
  }

  ScriptPosition position() {
    ScriptPosition position;
    const std::string_view first = next("a position (X Y or an instance path)");
    // A leading slash alone decides between path and coordinates. Coordinates go through number(),
    // so they may be negative or fractional.
    if (first.starts_with('/')) {
      position.path = path(first);
      return position;
    }
    position.x = number(first);
    position.y = number(next("the Y of the position"));
    return position;
  }

  std::uint32_t keyCode(std::string_view token) const {
    // Names are tried first, so a token that is a key name is never read as a number.
    if (const auto named = system::KeyMap::codeOf(token)) return *named;
    double value = 0;
    // This first reading only serves the message that mentions key names; wholeNumber() reads the
    // token again and checks sign, fraction and range.
    if (!parseScriptNumber(token, value)) {
      fail("'" + shownText(token) + "' is neither a key code nor a key name");
    }
    return static_cast<std::uint32_t>(wholeNumber(token, 0, 0xFFFFFFFFu));
  }

  // A picture name becomes a file in the output folder: plain names only, never a path.
  std::string shotName(std::string_view token) const {
    // The first character may not be a dot, which rules out "..", and a slash fails the test
    // below. "menu-1.2" passes, ".x" and "a/b" do not.
    bool plain = !token.empty() && token.front() != '.';
    for (char c : token) {
      plain = plain &&
              (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.');
    }
    if (!plain)
      fail("picture name '" + shownText(token) + "' may hold only letters, digits, _ - .");
    return std::string(token);
  }

  const std::string& file_;
  int line_;
  std::string_view text_;
  std::vector<std::string_view> tokens_;
  std::size_t index_ = 0;
};

// Returns a view into the same buffer, not a copy; DriverScript::parse relies on that to work out
// offsets.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

}  // namespace

DriverScript DriverScript::parse(std::string_view text, std::string fileName) {
  DriverScript script;
  script.fileName_ = std::move(fileName);
  script.text_ = std::string(text);
  // Views the script's own copy, not the argument, so the offsets below refer to text_, which must
  // not change afterwards.
  const std::string_view kept = script.text_;
  std::uint32_t lineNumber = 0;
  // With <=, empty text counts as one blank line, and the loop still ends, since the last line
  // sets start to size + 1.
  for (std::size_t start = 0; start <= kept.size();) {
    ++lineNumber;
    const std::size_t end = std::min(kept.find('\n', start), kept.size());
    const std::string_view line = kept.substr(start, end - start);
    start = end + 1;
    // A "#" anywhere cuts the line, even inside a word; there is no quoting.
    const std::string_view command = trimmed(line.substr(0, line.find('#')));
    if (command.empty()) continue;
    // The result is dropped; the call is made for the error it throws. Blank and comment lines
    // never get here but have still been counted.
    LineParser(script.fileName_, static_cast<int>(lineNumber), command).parse();
    script.commands_.push_back({lineNumber,
                                static_cast<std::uint32_t>(command.data() - kept.data()),
                                static_cast<std::uint32_t>(command.size())});
  }
  script.commands_.shrink_to_fit();
  return script;
}

// An index past the end throws std::out_of_range. The line has already passed parse(), and the
// returned command owns its text.
DriverCommand DriverScript::command(std::size_t index) const {
  const Place& place = commands_.at(index);
  return LineParser(fileName_, static_cast<int>(place.line),
                    std::string_view(text_).substr(place.offset, place.length))
      .parse();
}

DriverScript DriverScript::load(const std::filesystem::path& file) {
  try {
    // Only std::system_error is translated below; a DriverError from parse() is not one and passes
    // through with its file and line intact.
    return parse(system::Files::read(file, MAX_BYTES).toBytesString(), file.string());
  } catch (const std::system_error& error) {
    throw DriverError(file.string() + ": cannot read the script (" + error.what() + ")");
  }
}

std::string DriverScript::where(const DriverCommand& command) const {
  return location(fileName_, command.line, command.text);
}

}  // namespace runtime::driver
