/*
 * Writes each line to the run's log file and mirrors it into a text field if one is set. The first
 * line opens the file, and a failure to open or write ends file output for the run while the
 * mirror goes on. All state sits in one instance without any locking, so callers on several
 * threads would have to take turns themselves.
 */
#include "shell/log/LogImpl.h"

#include <system_error>

#include "resources/StringUtil.h"
#include "runtime/display/TextField.h"
#include "runtime/system/DateFormatter.h"
#include "runtime/system/Diagnostics.h"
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

void LogImpl::setGUIOutput(const std::shared_ptr<runtime::display::TextField>& field) {
  field->setWordWrap(true);
  field->setMultiline(true);
  instance().field = field;
}

void LogImpl::setClock(Clock clock) { instance().clock = std::move(clock); }

// Clears both flags, so the next write opens a file again; a replaced clock stays in place.
void LogImpl::reset() {
  LogImpl& log = instance();
  log.stream = runtime::system::FileStream();
  log.file.clear();
  log.streamOpen = false;
  log.givenUp = false;
  log.field.reset();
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
  // Both flags together allow one attempt per run, whether it succeeds or fails.
  if (!streamOpen && !givenUp) open();
  if (stream.isOpen()) {
    try {
      stream.writeUTFBytes(text + '\r');
    } catch (const std::system_error& error) {
      // A fresh stream reports itself as not open, so later lines skip the file and go straight to
      // show().
      stream = runtime::system::FileStream();
      givenUp = true;
      runtime::system::Diagnostics::report(std::string("no more log lines: ") + error.what());
    }
  }
  show(text);
}

void LogImpl::show(const std::string& text) {
  std::shared_ptr<runtime::display::TextField> shown = field.lock();
  if (!shown) return;
  std::string all = shown->text() + text + '\r';
  // Keep what follows the GUI_PIECES-th CR from the end.
  size_t from = all.size();
  // Walks back one CR at a time, starting before the last one found. With a limit of 3,
  // "a\rb\rc\rd\r" has its third CR from the end after "b", so "c\rd\r" remains: two lines and the
  // empty rest, three pieces.
  size_t found = 0;
  // The test for from > 0 keeps from - 1 from wrapping around when a CR is the very first
  // character.
  while (found < GUI_PIECES && from > 0) {
    size_t at = all.rfind('\r', from - 1);
    if (at == std::string::npos) break;
    ++found;
    from = at;
  }
  if (found == GUI_PIECES) all.erase(0, from + 1);
  shown->setText(all);
  shown->setScrollV(shown->maxScrollV());
}

void LogImpl::open() {
  // The day, the directory and the mode are chosen once and hold for the whole run.
  bool windows = resources::StringUtil::toLower(runtime::system::RuntimeFacts::os()).find("win") !=
                 std::string::npos;
  std::filesystem::path base =
      windows ? std::filesystem::path(Files::nativePath(Files::installDirectory()))
              : Files::storageDirectory();
  file = base / "log" / getFormattedDateTime() / FILE_NAME;
  // Set before the attempt, so it records that the file was chosen, not that the stream is open;
  // stream.isOpen() tells that.
  streamOpen = true;
  try {
    stream.open(file, windows ? FileMode::APPEND : FileMode::WRITE);
  } catch (const std::system_error& error) {
    stream = runtime::system::FileStream();
    givenUp = true;
    runtime::system::Diagnostics::report(std::string("no log file this run: ") + error.what());
  }
}

}  // namespace shell::log
