/*
 * Subscribes to named events of a dispatcher and notes each as it fires, so that a test can run
 * frames and then compare what arrived. The counting methods read the same list and serve as
 * conditions for waits.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/events/ErrorEvent.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/ProgressEvent.h"

namespace tests::runtime::net {

// Records the events of a loader or socket in order.
struct EventRecord {
  std::vector<std::string> types;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
  std::string errorText;
  // Like the text, this keeps just the latest error.
  int errorID = 0;

  void listen(::runtime::events::EventDispatcher& target, const std::vector<const char*>& names) {
    for (const char* name : names) {
      // The handler holds a pointer to this record, so the record must stay in place as long as
      // the target can fire.
      target.addEventListener(name, [this](::runtime::events::Event& event) {
        types.push_back(event.type());
        if (auto* p = dynamic_cast<::runtime::events::ProgressEvent*>(&event)) {
          progress.emplace_back(p->bytesLoaded, p->bytesTotal);
        }
        if (auto* e = dynamic_cast<::runtime::events::ErrorEvent*>(&event)) {
          errorText = e->text;
          errorID = e->errorID;
        }
      });
    }
  }
  int count(const std::string& type) const {
    int n = 0;
    for (const auto& t : types) n += t == type;
    return n;
  }
  // Failures count as an end too, so a wait stops at once on an unexpected error.
  bool ended() const {
    return count("complete") + count("ioError") + count("securityError") + count("close") > 0;
  }
};

}  // namespace tests::runtime::net
