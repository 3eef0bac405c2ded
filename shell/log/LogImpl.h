#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/system/FileStream.h"
#include "runtime/value/Value.h"

namespace runtime::display {
class TextField;
}  // namespace runtime::display

namespace shell::log {

// The daily log file: "log/yyyy-MM-dd/quilo-log.txt", dated by the run's first line. On systems
// whose name contains "win" it lies in the install directory and runs of a day accumulate; on
// devices it lies in the storage directory and each run's first line empties it. Lines end in CR
// and reach the file at once. A file that cannot be opened or written is given up for the run.
// The log can also be mirrored into a text field on screen.
class LogImpl {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr std::string_view FILE_NAME = "quilo-log.txt";
  // The on-screen field keeps this many pieces of its text split at CR: the last lines and the
  // empty rest after the final CR.
  static constexpr size_t GUI_PIECES = 400;

  LogImpl(const LogImpl&) = delete;
  LogImpl& operator=(const LogImpl&) = delete;

  // The arguments as text joined by single blanks: texts as they are, other values as the
  // runtime writes them (1, 2.5, true).
  template <class... Args>
  static std::string line(const Args&... args) {
    return join({argumentText(args)...});
  }

  template <class... Args>
  static void log(const Args&... args) {
    instance().write(line(args...));
  }

  // Mirrors every later line into the field (held weakly: the log does not keep it on screen),
  // which wraps words, holds several lines and shows the newest.
  static void setGUIOutput(const std::shared_ptr<runtime::display::TextField>& field);

  // Today's date as "yyyy-MM-dd", local time.
  static std::string getFormattedDateTime();
  // The file the run writes to, once its first line has chosen it.
  static std::filesystem::path currentFile();
  static bool failedToOpen();

  // The wall clock that dates the file (the system's unless replaced).
  static void setClock(Clock clock);
  // Forgets the chosen file, as a new run starts: the next line opens the day's file again.
  static void reset();

 private:
  LogImpl() = default;
  static LogImpl& instance();

  template <class T>
  static std::string argumentText(const T& argument) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(argument));
    } else {
      return runtime::value::Value(argument).toText();
    }
  }
  static std::string join(const std::vector<std::string>& texts);

  void write(const std::string& text);
  void open();
  void show(const std::string& text);

  Clock clock;
  std::filesystem::path file;
  bool streamOpen = false;
  bool givenUp = false;
  runtime::system::FileStream stream;
  std::weak_ptr<runtime::display::TextField> field;
};

}  // namespace shell::log
