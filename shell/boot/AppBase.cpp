/*
 * Sets up what the rest of the start-up stands on, then ties the program's error output to the
 * log. Two channels feed the log: the Diagnostics recorder and a listener on the application's
 * uncaught-error events. Both are global to the program, so the destructor takes them down with
 * the object.
 */
#include "shell/boot/AppBase.h"

#include "resources/StringUtil.h"
#include "runtime/events/UncaughtErrorEvent.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/NativeApplication.h"
#include "shell/log/trace2.h"
#include "shell/settings/Screen.h"

namespace shell::boot {

AppBase::AppBase(runtime::display::Stage& stage) : stage_(stage) {
  settings::Screen::initialize(stage);
  gotoAndStop(1);
  log::trace2(FIRST_LINE);
  // What the runtime reports to the person running the program is kept in the log file too.
  runtime::system::Diagnostics::setRecorder(
      [](const std::string& line) { log::LogImpl::log(line); });
  try {
    uncaughtError_ =
        runtime::system::NativeApplication::instance()->uncaughtErrorEvents().addEventListener(
            runtime::events::UncaughtErrorEvent::UNCAUGHT_ERROR, [](runtime::events::Event& event) {
              auto& error = static_cast<runtime::events::UncaughtErrorEvent&>(event);
              // An errorID of 0 logs the bare text; 5 with the text "x" gives "error occured: [5]
              // ,x".
              if (error.errorID == 0) {
                log::trace2(error.error);
              } else {
                log::trace2(resources::StringUtil::substitute(
                    "error occured: [{0}] ,{1}", {std::to_string(error.errorID), error.error}));
              }
            });
  } catch (...) {
    // Without the handler uncaught errors still reach the console.
  }
}

AppBase::~AppBase() {
  runtime::system::Diagnostics::setRecorder({});
  // Null when addEventListener threw in the constructor, so nothing is left to remove.
  if (!uncaughtError_) return;
  runtime::system::NativeApplication::instance()->uncaughtErrorEvents().removeEventListener(
      runtime::events::UncaughtErrorEvent::UNCAUGHT_ERROR, uncaughtError_);
}

}  // namespace shell::boot
