/*
 * Keeps one record for the whole process of the runtime's platform, version and language and of
 * whether the application is active. Whichever getter is called first fills it through
 * initialize(), which also registers the two listeners that keep the active flag current. Calls
 * handed over while the application is inactive wait in a queue, which onActivate() empties in
 * order.
 */
#include "shell/settings/SystemUtil.h"

#include <deque>
#include <exception>

#include "resources/StringUtil.h"
#include "runtime/events/Event.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/RuntimeFacts.h"

namespace shell::settings {

using resources::StringUtil;
using runtime::events::Event;

namespace {

struct State {
  bool initialised = false;
  bool active = true;
  std::string platform;
  std::string version;
  bool runningAsApplication = false;
  std::string language;
  std::deque<std::function<void()>> waiting;
  // Registered weakly: the application object does not keep them.
  runtime::events::ListenerRef activateListener;
  runtime::events::ListenerRef deactivateListener;
};

State& state() {
  static State current;
  return current;
}

void onActivate() {
  State& s = state();
  s.active = true;
  // One at a time, so that a call that throws leaves the later ones for the next activation.
  while (s.active && !s.waiting.empty()) {
    // Taken off the queue before it runs, so a call that throws is not run a second time.
    std::function<void()> call = std::move(s.waiting.front());
    s.waiting.pop_front();
    call();
  }
}

void onDeactivate() { state().active = false; }

}  // namespace

void SystemUtil::initialize() {
  State& s = state();
  if (s.initialised) return;
  s.initialised = true;
  std::string text = runtime::system::RuntimeFacts::version();
  // "LNX 32,0" gives the platform "LNX" and the version "32,0"; a text of four characters or fewer
  // leaves the version empty.
  s.platform = text.substr(0, 3);
  s.version = text.size() > 4 ? text.substr(4) : std::string();
  s.language = StringUtil::toLower(runtime::system::RuntimeFacts::language());
  try {
    auto application = runtime::system::NativeApplication::instance();
    s.activateListener = application->addEventListener(
        Event::ACTIVATE, [](Event&) { onActivate(); }, false, 0, true);
    s.deactivateListener = application->addEventListener(
        Event::DEACTIVATE, [](Event&) { onDeactivate(); }, false, 0, true);
    s.runningAsApplication = true;
  } catch (const std::exception&) {
    // Without an application object there are no activation notifications to follow.
    s.runningAsApplication = false;
  }
}

std::string SystemUtil::platform() {
  initialize();
  return state().platform;
}

std::string SystemUtil::version() {
  initialize();
  return state().version;
}

std::string SystemUtil::language() {
  initialize();
  return state().language;
}

// Initialises first, or the first getter called later would overwrite this choice with the
// runtime's language.
void SystemUtil::setLanguage(std::string_view language) {
  initialize();
  state().language = StringUtil::toLower(language);
}

// An exact match: "zh-tw" or a bare "zh" does not count.
bool SystemUtil::isCN() { return language() == "zh-cn"; }

bool SystemUtil::isDesktop() {
  std::string code = platform();
  return code.find("WIN") != std::string::npos || code.find("MAC") != std::string::npos ||
         code.find("LNX") != std::string::npos;
}

bool SystemUtil::isAIR() {
  initialize();
  return state().runningAsApplication;
}

bool SystemUtil::isApplicationActive() {
  initialize();
  return state().active;
}

// While the app is active the call runs before this returns, and what it throws reaches the
// caller. Without an application object the flag stays true, so nothing waits.
void SystemUtil::executeWhenApplicationIsActive(std::function<void()> call) {
  initialize();
  if (state().active) {
    call();
  } else {
    state().waiting.push_back(std::move(call));
  }
}

bool SystemUtil::supportsRelaxedTargetClearRequirement() {
  const std::string& text = state().version;
  size_t first = text.find_first_of("0123456789");
  if (first == std::string::npos) return false;
  size_t last = text.find_first_not_of("0123456789", first);
  // "32,0" yields "32". When the digits run to the end of the text, last is npos, which as a count
  // takes the rest.
  std::string digits = text.substr(first, last == std::string::npos ? last : last - first);
  // Long runs are large versions; compare by length before value to avoid overflow.
  size_t significant = digits.find_first_not_of('0');
  if (significant == std::string::npos) return false;
  // Without its leading zeros "014" counts as 14 and fails, while "100" passes on its length
  // alone.
  digits = digits.substr(significant);
  return digits.size() > 2 || std::stoi(digits) >= 15;
}

// Waiting calls are dropped without being run, and the next initialize() reads the facts and
// registers the listeners again.
void SystemUtil::reset() { state() = State(); }

}  // namespace shell::settings
