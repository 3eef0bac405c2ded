/*
 * Checks web addresses and hands the accepted ones to xdg-open, or only notes requests while
 * recording is on. Store pages are just logged and, when recording, noted as not accepted. The
 * recording switch, the noted requests and the child processes share one process-wide state
 * without a lock, so callers on several threads must take turns.
 */
#include "runtime/system/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <iostream>

extern char** environ;

namespace runtime::system {

namespace {

struct State {
  bool recording = false;
  std::vector<Browser::Request> requests;
  std::vector<pid_t> children;
};

State& state() {
  static State values;
  return values;
}

// Only `text` is folded to lower case, so `prefix` must already be in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c != prefix[i]) {
      return false;
    }
  }
  return true;
}

// xdg-open returns once the browser is started; collect the finished ones so none stays a zombie.
void reapChildren() {
  // With WNOHANG, 0 means still running; a finished child gives its pid and an error gives -1, and
  // both leave the list.
  std::erase_if(state().children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool spawnXdgOpen(const std::string& url) {
  reapChildren();
  char program[] = "xdg-open";
  std::string argument = url;
  // No shell is involved: the address is one argument, so characters such as & reach xdg-open
  // unchanged.
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (error != 0) {
    std::cerr << "[Browser] cannot start xdg-open: " << std::strerror(error) << "\n";
    return false;
  }
  state().children.push_back(pid);
  return true;
}

}  // namespace

bool Browser::isWebAddress(std::string_view url) {
  std::size_t rest = 0;
  if (startsWithIgnoringCase(url, "http://")) {
    rest = 7;
  } else if (startsWithIgnoringCase(url, "https://")) {
    rest = 8;
  } else {
    return false;
  }
  if (rest == url.size() || url[rest] == '/') {
    return false;  // no host
  }
  for (char c : url) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
    // character.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) {
      return false;
    }
  }
  return true;
}

bool Browser::openUrl(std::string_view url) {
  Request request{Kind::WEB, std::string(url), isWebAddress(url)};
  if (!request.accepted) {
    std::cerr << "[Browser] refused to open \"" << url << "\": not an http or https address\n";
  }
  // Refused addresses are recorded too. Outside recording, true means only that xdg-open was
  // started.
  if (state().recording) {
    state().requests.push_back(request);
    return request.accepted;
  }
  return request.accepted && spawnXdgOpen(request.target);
}

void Browser::openStorePage(std::string_view appId) {
  std::cerr << "[Browser] no store page on this system for \"" << appId << "\"\n";
  if (state().recording) {
    state().requests.push_back({Kind::STORE, std::string(appId), false});
  }
}

void Browser::setRecording(bool recording) { state().recording = recording; }

// This is the live list, so later requests and clearRequests() change what the caller sees.
const std::vector<Browser::Request>& Browser::requests() { return state().requests; }

void Browser::clearRequests() { state().requests.clear(); }

}  // namespace runtime::system
