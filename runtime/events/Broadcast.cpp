/*
 * Keeps one list of listening dispatchers for each broadcast type and sends events straight to
 * them, without a walk through parents. EventDispatcher adds itself when it gains a listener and
 * leaves when its last one for the type goes; types outside the table are ignored. Lists may
 * change while a broadcast runs, so removal then leaves null holes, which the outermost broadcast
 * clears at its end.
 */
#include "runtime/events/Broadcast.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "runtime/events/Event.h"
#include "runtime/events/EventDispatcher.h"

namespace runtime::events {

namespace {

constexpr std::array<std::string_view, 3> TYPES = {Event::ENTER_FRAME, Event::ACTIVATE,
                                                   Event::DEACTIVATE};

// depth counts nested broadcasts of all types together; holes says that some list holds a null to
// clear.
struct Registry {
  std::array<std::vector<EventDispatcher*>, TYPES.size()> lists;
  int depth = 0;
  bool holes = false;
};

// Never destroyed: dispatchers that outlive static destruction still leave it.
Registry& registry() {
  static auto* r = new Registry;
  return *r;
}

int indexOf(std::string_view type) {
  for (std::size_t i = 0; i < TYPES.size(); ++i)
    if (TYPES[i] == type) return static_cast<int>(i);
  return -1;
}

}  // namespace

void Broadcast::add(std::string_view type, EventDispatcher* dispatcher) {
  int i = indexOf(type);
  if (i < 0) return;
  auto& list = registry().lists[i];
  // A dispatcher appears once however many listeners it has, and keeps its place.
  if (std::find(list.begin(), list.end(), dispatcher) == list.end()) list.push_back(dispatcher);
}

void Broadcast::remove(std::string_view type, EventDispatcher* dispatcher) {
  int i = indexOf(type);
  if (i < 0) return;
  auto& r = registry();
  auto& list = r.lists[i];
  auto it = std::find(list.begin(), list.end(), dispatcher);
  if (it == list.end()) return;
  if (r.depth > 0) {
    // A broadcast walks the list by index: leave a hole, compact afterwards.
    *it = nullptr;
    r.holes = true;
  } else {
    list.erase(it);
  }
}

std::size_t Broadcast::listenerCount(std::string_view type) {
  int i = indexOf(type);
  if (i < 0) return 0;
  const auto& list = registry().lists[i];
  return list.size() - std::count(list.begin(), list.end(), nullptr);
}

void Broadcast::dispatch(const Event& event) {
  int i = indexOf(event.type());
  if (i < 0) return;
  auto& r = registry();
  ++r.depth;
  // Newcomers are appended past this count, so they wait for the next broadcast.
  const std::size_t count = r.lists[i].size();
  for (std::size_t n = 0; n < count; ++n) {
    // Looked up afresh each time, because a listener may grow the list and move its storage.
    EventDispatcher* dispatcher = r.lists[i][n];
    if (!dispatcher) continue;
    // Keeps a shared-owned dispatcher alive while its own listeners run.
    auto keep = dispatcher->weak_from_this().lock();
    auto copy = event.clone();
    dispatcher->dispatchAt(*copy, true);
  }
  if (--r.depth == 0 && r.holes) {
    for (auto& list : r.lists) std::erase(list, nullptr);
    r.holes = false;
  }
}

}  // namespace runtime::events
