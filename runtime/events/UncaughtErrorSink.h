#pragma once

#include <functional>
#include <string>

namespace runtime::events {

// Where errors thrown by listeners, frame scripts and other callbacks go. The
// runtime catches them so the program goes on; the application installs a sink
// that turns them into uncaught-error notifications. The default writes to stderr.
class UncaughtErrorSink {
 public:
  using Sink = std::function<void(const std::string& text)>;

  // An empty sink restores the default.
  static void set(Sink sink);
  static void report(const std::string& text);
  // Reports the exception being handled (a ReportedError was said already, and is not); call
  // inside a catch block.
  static void reportCurrentException();
};

}  // namespace runtime::events
