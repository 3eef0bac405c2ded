#include "shell/log/LogImpl.h"

#include <system_error>

#include "resources/StringUtil.h"
#include "runtime/system/DateFormatter.h"
#include "runtime/system/Files.h"
#include "runtime/system/RuntimeFacts.h"

namespace shell::log {

using runtime::system::FileMode;
using runtime::system::Files;

LogImpl& LogImpl::instance() {
  static LogImpl log;
  return log;
}

std::string LogImpl::getFormattedDateTime() {
  const Clock& clock = instance().clock;
  return runtime::system::DateFormatter("yyyy-MM-dd")
      .format(clock ? clock() : std::chrono::system_clock::now());
}

std::filesystem::path LogImpl::currentFile() { return instance().file; }

bool LogImpl::failedToOpen() { return instance().givenUp; }

void LogImpl::setClock(Clock clock) { instance().clock = std::move(clock); }

void LogImpl::reset() {
  LogImpl& log = instance();
  log.stream = runtime::system::FileStream();
  log.file.clear();
  log.streamOpen = false;
  log.givenUp = false;
}

std::string LogImpl::join(const std::vector<std::string>& texts) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ' ';
    out += texts[i];
  }
  return out;
}

void LogImpl::write(const std::string& text) {
  if (!streamOpen && !givenUp) open();
  if (!stream.isOpen()) return;
  try {
    stream.writeUTFBytes(text + '\r');
  } catch (const std::system_error&) {
    stream = runtime::system::FileStream();
    givenUp = true;
  }
}

void LogImpl::open() {
  // The day, the directory and the mode are chosen once and hold for the whole run.
  bool windows = resources::StringUtil::toLower(runtime::system::RuntimeFacts::os()).find("win") !=
                 std::string::npos;
  std::filesystem::path base =
      windows ? std::filesystem::path(Files::nativePath(Files::installDirectory()))
              : Files::storageDirectory();
  file = base / "log" / getFormattedDateTime() / FILE_NAME;
  try {
    stream.open(file, windows ? FileMode::APPEND : FileMode::WRITE);
  } catch (const std::system_error&) {
    stream = runtime::system::FileStream();
    givenUp = true;
  }
  streamOpen = true;
}

}  // namespace shell::log
