/*
 * Converts reply modes from JSON and from command-line text, and back to JSON. Both readers start
 * with withKind(), which supplies the kind and the default fields, and then overwrite single
 * fields with values checked against the same limits. One name table serves both directions.
 */
#include "tools/publisher_server/ReplyMode.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "runtime/value/parseInteger.h"

namespace tools::publisher_server {

namespace {

// Each Kind needs a row: one without a row could not be selected by name, and kindName() would
// report it as "normal".
constexpr std::array<std::pair<ReplyMode::Kind, std::string_view>, 8> KIND_NAMES{{
    {ReplyMode::Kind::NORMAL, "normal"},
    {ReplyMode::Kind::STATUS, "status"},
    {ReplyMode::Kind::EMPTY, "empty"},
    {ReplyMode::Kind::MALFORMED, "malformed"},
    {ReplyMode::Kind::DROP, "drop"},
    {ReplyMode::Kind::SLOW, "slow"},
    {ReplyMode::Kind::LARGE, "large"},
    {ReplyMode::Kind::REDIRECT, "redirect"},
}};

// "delay" is the normal reply after a wait; the wait itself is a field of every mode.
constexpr int DEFAULT_DELAY_MS = 5000;

ReplyMode withKind(std::string_view name) {
  ReplyMode mode;
  // No Kind stands behind this name, so toJson() later shows such a mode as "normal" with its
  // delayMs.
  if (name == "delay") {
    mode.delayMs = DEFAULT_DELAY_MS;
    return mode;
  }
  for (const auto& [kind, kindName] : KIND_NAMES) {
    if (kindName == name) {
      mode.kind = kind;
      return mode;
    }
  }
  throw std::invalid_argument("unknown reply mode \"" + std::string(name) + "\"");
}

// Both bounds are allowed: 599 passes as a status and 600 throws. The last parameter names the
// value in the message.
long long parseNumber(std::string_view text, long long min, long long max, std::string_view what) {
  const std::optional<long long> value = runtime::value::parseInteger<long long>(text);
  if (!value || *value < min || *value > max) {
    throw std::invalid_argument(std::string(what) + " must be a number from " +
                                std::to_string(min) + " to " + std::to_string(max));
  }
  return *value;
}

long long jsonNumber(const nlohmann::json& json, const char* key, long long fallback, long long min,
                     long long max) {
  if (!json.contains(key)) return fallback;
  const auto& value = json.at(key);
  // The type is tested first, so 5.0 and "5" are refused even though their value would fit.
  if (!value.is_number_integer() || value.get<long long>() < min || value.get<long long>() > max) {
    throw std::invalid_argument(std::string(key) + " must be an integer from " +
                                std::to_string(min) + " to " + std::to_string(max));
  }
  return value.get<long long>();
}

constexpr long long MAX_DELAY_MS = 600000;
// This limit does not fit a 32-bit int, so bytes stays a long long; the limits of the fields cast
// to int do fit.
constexpr long long MAX_LARGE_BYTES = 1LL << 32;

}  // namespace

ReplyMode ReplyMode::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw std::invalid_argument("a reply mode is a JSON object");
  const auto name = json.value("mode", std::string("normal"));
  ReplyMode mode = withKind(name);
  // The fallback is the value withKind() set, so "delay" without delayMs keeps 5000. Fields are
  // checked even if the kind does not use them.
  mode.status = static_cast<int>(jsonNumber(json, "status", mode.status, 100, 599));
  mode.delayMs = static_cast<int>(jsonNumber(json, "delayMs", mode.delayMs, 0, MAX_DELAY_MS));
  mode.chunkBytes = static_cast<int>(jsonNumber(json, "chunkBytes", mode.chunkBytes, 1, 1 << 20));
  mode.chunkDelayMs =
      static_cast<int>(jsonNumber(json, "chunkDelayMs", mode.chunkDelayMs, 0, MAX_DELAY_MS));
  mode.bytes = jsonNumber(json, "bytes", mode.bytes, 0, MAX_LARGE_BYTES);
  if (json.contains("chunked")) {
    if (!json.at("chunked").is_boolean()) throw std::invalid_argument("chunked must be a boolean");
    mode.chunked = json.at("chunked").get<bool>();
  }
  if (json.contains("location")) {
    if (!json.at("location").is_string()) throw std::invalid_argument("location must be a text");
    mode.location = json.at("location").get<std::string>();
  }
  if (json.contains("times")) {
    // At least 1, because ModeTable::take() decrements before it compares with zero; a 0 would
    // become -1 and the mode would not run out.
    mode.times = static_cast<int>(jsonNumber(json, "times", 1, 1, 1 << 30));
  }
  return mode;
}

ReplyMode ReplyMode::parse(std::string_view text) {
  const auto colon = text.find(':');
  // Without a colon the position is npos and substr() returns the whole text as the name.
  const std::string_view name = text.substr(0, colon);
  ReplyMode mode = withKind(name);
  if (colon == std::string_view::npos) return mode;
  // Only the first colon splits, so "redirect:/a:b" keeps "/a:b" as its location.
  const std::string_view argument = text.substr(colon + 1);
  // Tested by name, since withKind() has already turned "delay" into NORMAL. "normal:5" therefore
  // reaches the last branch and throws.
  if (name == "delay") {
    mode.delayMs = static_cast<int>(parseNumber(argument, 0, MAX_DELAY_MS, "the delay"));
  } else if (mode.kind == Kind::STATUS) {
    mode.status = static_cast<int>(parseNumber(argument, 100, 599, "the status"));
  } else if (mode.kind == Kind::SLOW) {
    mode.chunkDelayMs = static_cast<int>(parseNumber(argument, 0, MAX_DELAY_MS, "the chunk delay"));
  } else if (mode.kind == Kind::LARGE) {
    mode.bytes = parseNumber(argument, 0, MAX_LARGE_BYTES, "the size");
  } else if (mode.kind == Kind::REDIRECT) {
    mode.location = std::string(argument);
  } else {
    throw std::invalid_argument("reply mode \"" + std::string(name) + "\" takes no argument");
  }
  return mode;
}

nlohmann::json ReplyMode::toJson() const {
  nlohmann::json json = {{"mode", kindName(kind)}, {"delayMs", delayMs}};
  switch (kind) {
    case Kind::STATUS:
      json["status"] = status;
      break;
    case Kind::SLOW:
      json["chunkBytes"] = chunkBytes;
      json["chunkDelayMs"] = chunkDelayMs;
      break;
    case Kind::LARGE:
      json["bytes"] = bytes;
      json["chunked"] = chunked;
      break;
    case Kind::REDIRECT:
      json["location"] = location;
      break;
    default:
      break;
  }
  // For an entry in the mode table this is what is left: set to 3 and taken once, it shows 2.
  if (times) json["times"] = *times;
  return json;
}

std::string_view ReplyMode::kindName(Kind kind) {
  for (const auto& [candidate, name] : KIND_NAMES) {
    if (candidate == kind) return name;
  }
  return "normal";
}

}  // namespace tools::publisher_server
