/*
 * Runs batches of resource loads with a limited number in flight. addRes hooks the queue's
 * listeners onto a handle and appends it; start sets the limit and loadNext fills the free slots
 * with idle handles. From then on the handles' events drive the queue: a completion or an error
 * frees its slot, and checkBatch either starts more loads or closes the batch. Finished handles
 * stay in resList_ until then, because the batch is over when resLoaded_ equals that list's size.
 */
#include "resources/ResLoader.h"

#include <algorithm>

#include "resources/Res.h"
#include "resources/ResEvent.h"
#include "resources/ResManager.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/events/SecurityErrorEvent.h"
#include "runtime/services/ServicesContext.h"

namespace resources {

namespace {

using runtime::events::Event;
using runtime::events::IOErrorEvent;
using runtime::events::Listener;
using runtime::events::ProgressEvent;
using runtime::events::SecurityErrorEvent;

struct Queues {
  std::map<std::string, std::shared_ptr<ResLoader>> byName;
};

std::map<std::string, std::shared_ptr<ResLoader>>& queues() {
  return runtime::services::ServicesContext::state<Queues>().byName;
}

std::shared_ptr<Res> handleOf(Event& event) {
  runtime::events::EventDispatcher* target = event.currentTarget();
  return target ? std::dynamic_pointer_cast<Res>(target->shared_from_this()) : nullptr;
}

}  // namespace

ResLoader::ResLoader(std::string name) : name_(std::move(name)) {}

ResLoader::~ResLoader() = default;

std::shared_ptr<ResLoader> ResLoader::getInstance(const std::string& name) {
  std::shared_ptr<ResLoader>& queue = queues()[name];
  if (!queue) queue = std::make_shared<ResLoader>(name);
  return queue;
}

void ResLoader::registerLoader(const std::string& name, std::shared_ptr<ResLoader> loader) {
  queues()[name] = std::move(loader);
}

// Bound on first use rather than in the constructor, since shared_from_this needs a shared_ptr
// that already owns the queue. The five are kept because unlisten must pass the same listeners
// that addRes registered.
void ResLoader::listeners() {
  if (start_) return;
  auto self = std::static_pointer_cast<ResLoader>(shared_from_this());
  start_ = Listener::bind(self, &ResLoader::onStart);
  progress_ = Listener::bind(self, &ResLoader::onProgress);
  complete_ = Listener::bind(self, &ResLoader::onComplete);
  ioError_ = Listener::bind(self, &ResLoader::onError);
  securityError_ = Listener::bind(self, &ResLoader::onError);
}

void ResLoader::addRes(const std::shared_ptr<Res>& res) {
  listeners();
  // The top priority puts the queue's handlers ahead of a requester's ordinary listeners, so a
  // handle is already in ResManager's cache when its callback runs.
  res->addEventListener(IOErrorEvent::IO_ERROR, ioError_, false, Res::HOOK_PRIORITY);
  res->addEventListener(SecurityErrorEvent::SECURITY_ERROR, securityError_, false,
                        Res::HOOK_PRIORITY);
  res->addEventListener(ProgressEvent::PROGRESS, progress_, false, Res::HOOK_PRIORITY);
  res->addEventListener(Event::COMPLETE, complete_, false, Res::HOOK_PRIORITY);
  res->addEventListener(ResEvent::START, start_, false, Res::HOOK_PRIORITY);
  resList_.push_back(res);
}

void ResLoader::start(int threadsMax) {
  // The limit applies to the whole queue: a call during a running batch replaces it, and loadNext
  // then fills only the slots that are free.
  threadsMax_ = threadsMax;
  if (resList_.empty()) {
    dispatchEvent(Event(Event::COMPLETE));
    return;
  }
  loadNext();
}

void ResLoader::loadNext() {
  state_ = ResLoaderState::Busy;
  while (threadsRunning_ < threadsMax_) {
    std::shared_ptr<Res> res = getIdleRes();
    if (!res) break;
    ++threadsRunning_;
    resLoadingList_.push_back(res);
    // With one load at a time, two requests for the same cacheable path in a batch need one
    // transfer: the second finds the first completed and takes its data.
    std::shared_ptr<Res> same = threadsMax_ == 1 ? getSamePathRes(res->path) : nullptr;
    if (same && same->data) {
      res->complete(*same->data);
    } else {
      res->startLoad();
    }
    if (res->bytesTotal > 0) {
      dispatchEvent(
          ProgressEvent(ProgressEvent::PROGRESS, false, false, res->bytesLoaded, res->bytesTotal));
    }
  }
}

// Stops no transfer: handles still loading go on, but unhooked, so their later events cannot upset
// the zeroed counters. threadsMax_ becomes 0, so loadNext loads nothing until start sets a limit
// again.
void ResLoader::reset() {
  maxRetires_ = DefaultMaxRetires;
  threadsRunning_ = 0;
  threadsMax_ = 0;
  resLoaded_ = 0;
  for (const std::shared_ptr<Res>& res : resList_) unlisten(*res);
  resList_.clear();
  resLoadingList_.clear();
  state_ = ResLoaderState::Idle;
}

// Scans from the front, so a failed handle that is idle again goes before later ones.
std::shared_ptr<Res> ResLoader::getIdleRes() const {
  for (const std::shared_ptr<Res>& res : resList_) {
    if (res->state == ResState::Idle) return res;
  }
  return nullptr;
}

std::shared_ptr<Res> ResLoader::getSamePathRes(const std::string& path) const {
  if (path.empty()) return nullptr;
  for (const std::shared_ptr<Res>& res : resList_) {
    if (res->cacheable && res->path == path && res->state == ResState::LoadComplete) return res;
  }
  return nullptr;
}

int ResLoader::removeValueFromArray(std::vector<std::shared_ptr<Res>>& list,
                                    const std::shared_ptr<Res>& value) {
  auto end = std::remove(list.begin(), list.end(), value);
  int removed = static_cast<int>(list.end() - end);
  list.erase(end, list.end());
  return removed;
}

void ResLoader::onStart(Event& event) { dispatchEvent(ResEvent(event.type())); }

void ResLoader::onProgress(Event& event) {
  auto& progress = static_cast<ProgressEvent&>(event);
  dispatchEvent(ProgressEvent(ProgressEvent::PROGRESS, false, false, progress.bytesLoaded,
                              progress.bytesTotal));
}

void ResLoader::onComplete(Event& event) {
  std::shared_ptr<Res> res = handleOf(event);
  if (!res) return;
  removeValueFromArray(resLoadingList_, res);
  // Unhooked at once, so that a later "complete" of the same handle is not counted a second time.
  unlisten(*res);
  ++resLoaded_;
  --threadsRunning_;
  ResManager::addRes(res);
  checkBatch();
}

void ResLoader::onError(Event& event) {
  std::shared_ptr<Res> res = handleOf(event);
  if (!res) return;
  --threadsRunning_;
  removeValueFromArray(resLoadingList_, res);
  // retired is 0 in the first attempt, 1 in the second and 2 in the third, so with maxRetires_ at
  // 1 the third failure is final. Earlier failures leave resLoaded_ alone, which keeps the batch
  // open for the retry.
  if (res->retired > maxRetires_) {
    ++resLoaded_;
    res->state = ResState::Error;
    dispatchEvent(IOErrorEvent(IOErrorEvent::IO_ERROR, false, false,
                               static_cast<runtime::events::ErrorEvent&>(event).text));
  }
  checkBatch();
}

void ResLoader::unlisten(Res& res) {
  res.removeEventListener(IOErrorEvent::IO_ERROR, ioError_);
  res.removeEventListener(SecurityErrorEvent::SECURITY_ERROR, securityError_);
  res.removeEventListener(ProgressEvent::PROGRESS, progress_);
  res.removeEventListener(Event::COMPLETE, complete_);
  res.removeEventListener(ResEvent::START, start_);
}

void ResLoader::checkBatch() {
  if (resLoaded_ == static_cast<int>(resList_.size())) {
    // Forget the batch before telling anyone, so a request made by a listener of the queue's
    // "complete" begins the next batch instead of being dropped with this one.
    reset();
    dispatchEvent(Event(Event::COMPLETE));
  } else {
    loadNext();
  }
}

}  // namespace resources
