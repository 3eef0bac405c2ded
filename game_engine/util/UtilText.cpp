/*
 * Formats milliseconds as clock text, strips whitespace and waits for a time. The three formats
 * share helpers that round down to whole units, so 61500 ms reads 01:01:30 in timeToString3. sleep
 * depends on whether a frame loop exists and which clock it has.
 */
#include <chrono>
#include <cmath>
#include <thread>

#include "game_engine/util/Util.h"
#include "resources/StringUtil.h"
#include "runtime/system/FrameLoop.h"

// The toolbox's time and text.
namespace game_engine::util {

namespace {

std::string twoDigits(std::int64_t value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

std::int64_t seconds(double ms) { return static_cast<std::int64_t>(std::floor(ms / 1000)) % 60; }
// The remainder keeps the field at two digits, so 100 minutes show as 00.
std::int64_t minutes(double ms) { return static_cast<std::int64_t>(std::floor(ms / 60000)) % 100; }
std::int64_t sixtieths(double ms) {
  // Scales the rest of the second to 60 parts: 500 ms gives 30, and 999 ms gives 59.
  return static_cast<std::int64_t>(std::floor(std::fmod(ms, 1000) * 60 / 1000));
}

}  // namespace

std::string Util::timeToString(double ms) {
  return twoDigits(seconds(ms)) + ":" + twoDigits(sixtieths(ms));
}

std::string Util::timeToString2(double ms) {
  return twoDigits(minutes(ms)) + ":" + twoDigits(seconds(ms));
}

std::string Util::timeToString3(double ms) {
  return twoDigits(minutes(ms)) + ":" + twoDigits(seconds(ms)) + ":" + twoDigits(sixtieths(ms));
}

std::string Util::stripSpaces(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (!resources::StringUtil::isWhitespace(c)) kept += c;
  }
  return kept;
}

void Util::sleep(double ms) {
  if (!runtime::system::FrameLoop::hasCurrent()) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
    return;
  }
  runtime::system::Clock& clock = runtime::system::FrameLoop::current().clock();
  if (clock.isManual()) {
    // Nothing else runs meanwhile; the time has passed when the wait ends.
    if (ms > 0) clock.advanceMs(ms);
    return;
  }
  // A running clock is polled until the time is up, which holds the calling thread; 0 or less
  // returns at once.
  const double start = clock.nowMs();
  while (clock.nowMs() - start < ms) std::this_thread::yield();
}

}  // namespace game_engine::util
