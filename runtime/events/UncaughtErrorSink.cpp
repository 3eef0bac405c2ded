#include "runtime/events/UncaughtErrorSink.h"

#include <exception>
#include <iostream>

#include "runtime/events/ReportedError.h"

namespace runtime::events {

namespace {

// Never destroyed: errors reported during static destruction still find it.
UncaughtErrorSink::Sink& currentSink() {
  static auto* sink = new UncaughtErrorSink::Sink;
  return *sink;
}

void writeDefault(const std::string& text) { std::cerr << "uncaught error: " << text << '\n'; }

}  // namespace

void UncaughtErrorSink::set(Sink sink) { currentSink() = std::move(sink); }

void UncaughtErrorSink::report(const std::string& text) {
  // Copied so a sink that replaces itself while running stays valid.
  Sink sink = currentSink();
  if (!sink) return writeDefault(text);
  try {
    sink(text);
  } catch (...) {
    writeDefault(text);
  }
}

void UncaughtErrorSink::reportCurrentException() {
  try {
    throw;
  } catch (const ReportedError&) {
    // Said already where it was raised.
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unknown exception");
  }
}

}  // namespace runtime::events
