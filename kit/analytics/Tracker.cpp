/*
 * Holds one analytics tracker in the services context's state: initialize fills it and trackView
 * sends through it.
 */
#include "kit/analytics/Tracker.h"

#include "runtime/extensions/AnalyticsExtension.h"
#include "runtime/services/ServicesContext.h"
#include "shell/log/debug.h"

namespace kit::analytics {

namespace {

struct Current {
  std::shared_ptr<runtime::extensions::AnalyticsTracker> tracker;
};

std::shared_ptr<runtime::extensions::AnalyticsTracker>& current() {
  return runtime::services::ServicesContext::state<Current>().tracker;
}

}  // namespace

void Tracker::initialize(const std::string& trackerID) {
  if (!runtime::extensions::AnalyticsExtension::isSupported()) return;
  current() = runtime::extensions::AnalyticsExtension::defaultTracker(trackerID);
}

void Tracker::trackView(const std::string& page) {
  // The tracker is null until initialize has run with the extension supported, so a view tracked
  // earlier is logged but not sent later.
  if (current()) current()->trackScreenView(page);
  shell::log::debug("[GA]:" + page);
}

const std::shared_ptr<runtime::extensions::AnalyticsTracker>& Tracker::tracker() {
  return current();
}

}  // namespace kit::analytics
