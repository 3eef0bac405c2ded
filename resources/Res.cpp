/*
 * Loads one resource's bytes and reports the outcome as events on the handle itself. startLoad
 * runs a URL transfer whose events are re-raised here, while complete accepts bytes already at
 * hand; both paths store data and then dispatch COMPLETE. Hooks registered in the constructor
 * update state from these events, so the transfer functions leave it alone. A subclass may take
 * over the COMPLETE event and raise it again later. The handle must be owned by a shared_ptr
 * before either path is used.
 */
#include "resources/Res.h"

#include "resources/ResEvent.h"
#include "resources/ResManager.h"
#include "resources/callLater.h"
#include "runtime/events/ErrorEvent.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/events/SecurityErrorEvent.h"
#include "runtime/system/FrameLoop.h"

namespace resources {

namespace {

using runtime::events::Event;
using runtime::events::Listener;

// Without a running frame loop the time is 0.
double nowMs() {
  return runtime::system::FrameLoop::hasCurrent()
             ? runtime::system::FrameLoop::current().clock().nowMs()
             : 0;
}

}  // namespace

// The address is built from path because name has already been moved from, so path must be
// declared before url.
Res::Res(std::string name)
    : path(std::move(name)), url(ResManager::getAbsoluteURL(path)), lastVisited(nowMs()) {
  // Bound through lifetime_ and this, as shared_from_this cannot be used in a constructor. The
  // member pointer still reaches a subclass's override of the handler.
  completeHook_ = Listener::bind(lifetime_, this, &Res::completeHandler);
  ioErrorHook_ = Listener::bind(lifetime_, this, &Res::ioErrorHandler);
  securityErrorHook_ = Listener::bind(lifetime_, this, &Res::securityErrorHandler);
  // takeOverCompletion can silence just those listeners that run after this hook, so the priority
  // matters.
  addEventListener(Event::COMPLETE, completeHook_, false, HOOK_PRIORITY);
  addEventListener(runtime::events::IOErrorEvent::IO_ERROR, ioErrorHook_, false, HOOK_PRIORITY);
  addEventListener(runtime::events::SecurityErrorEvent::SECURITY_ERROR, securityErrorHook_, false,
                   HOOK_PRIORITY);
}

Res::~Res() = default;

void Res::startLoad() {
  ++retired;
  // Set before START is dispatched, so its listeners already see the load in progress.
  state = ResState::LoadInProgress;
  dispatchEvent(ResEvent(ResEvent::START));
  beginTransfer();
}

void Res::complete(runtime::value::ByteArray bytes) {
  state = ResState::LoadInProgress;
  data = std::move(bytes);
  data->setPosition(0);
  bytesLoaded = bytesTotal = data->length();
  auto self = std::static_pointer_cast<Res>(shared_from_this());
  // Deferred so that the caller can still add listeners after this call returns. The captured
  // pointer keeps the handle alive until then, and state stays LoadInProgress until the COMPLETE
  // hook runs.
  callLater([self] { self->dispatchEvent(Event(Event::COMPLETE)); });
}

bool Res::dispose() {
  try {
    cancelTransfer();
  } catch (...) {
    // A load that cannot be stopped is left to finish unheard.
  }
  dispatchEvent(ResEvent(ResEvent::DISPOSE));
  return true;
}

void Res::markAsVisited() {
  ++numVisited;
  lastVisited = nowMs();
  // The bytes are shared between users, so each visit rewinds them for the next reader.
  if (data) data->setPosition(0);
}

// The dot is included: "a/b.tar.gz" gives ".gz". A path without a dot is returned whole.
std::string Res::extension() const {
  std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot);
}

std::string Res::text() const { return data ? data->toBytesString() : std::string(); }

void Res::onFailure(FailureCallback callback) {
  // The closure is copied into three listeners, so the flag is shared to let the callback run once
  // in total.
  auto called = std::make_shared<bool>(false);
  auto once = [this, called, callback = std::move(callback)](Event& event) {
    // An I/O error before the last attempt is retried by the queue.
    if (event.type() == runtime::events::IOErrorEvent::IO_ERROR && state != ResState::Error) return;
    if (*called) return;
    *called = true;
    callback(static_cast<runtime::events::ErrorEvent&>(event).text);
  };
  for (const char* type : {runtime::events::IOErrorEvent::IO_ERROR,
                           runtime::events::SecurityErrorEvent::SECURITY_ERROR, DECODE_ERROR}) {
    // Owned by the handle itself, like its hooks.
    failureListeners_.push_back(Listener::create(once));
    addEventListener(type, failureListeners_.back());
  }
}

void Res::completeHandler(Event&) { state = ResState::LoadComplete; }

// Sets Idle, not Error, so the callbacks of onFailure pass over an I/O error unless state has
// become Error by the time they run.
void Res::ioErrorHandler(Event&) { state = ResState::Idle; }

void Res::securityErrorHandler(Event&) { state = ResState::Idle; }

void Res::takeOverCompletion(Event& event) {
  // finishDecoding raises COMPLETE a second time; with the hook still in place, that would start
  // decoding again. Stopping the first event hides the raw completion from the remaining
  // listeners.
  removeEventListener(Event::COMPLETE, completeHook_);
  event.stopImmediatePropagation();
  event.preventDefault();
}

void Res::raiseComplete() { dispatchEvent(Event(Event::COMPLETE)); }

runtime::net::URLRequest Res::urlRequest() const { return runtime::net::URLRequest(url); }

void Res::beginTransfer() {
  // Drops an earlier transfer first, so that two loaders do not feed the same handle.
  cancelTransfer();
  loader_ = std::make_shared<runtime::net::URLLoader>();
  loader_->setDataFormat(runtime::net::URLLoaderDataFormat::BINARY);
  auto self = std::static_pointer_cast<Res>(shared_from_this());
  auto onFailure = [](bool security) {
    return [security](Res& res, Event& event) {
      res.transferFailed(static_cast<runtime::events::ErrorEvent&>(event).text, security);
    };
  };
  // The order counts: the positions are matched by index to the event types below.
  loaderListeners_ = {
      Listener::bind(self,
                     [](Res& res, Event&) {
                       runtime::value::ByteArray bytes = res.loader_->bytes();
                       res.transferComplete(std::move(bytes));
                     }),
      Listener::bind(self, onFailure(false)),
      Listener::bind(self, onFailure(true)),
      Listener::bind(self,
                     [](Res& res, Event& event) {
                       auto& progress = static_cast<runtime::events::ProgressEvent&>(event);
                       res.transferProgress(progress.bytesLoaded, progress.bytesTotal);
                     }),
  };
  loader_->addEventListener(Event::COMPLETE, loaderListeners_[0]);
  loader_->addEventListener(runtime::events::IOErrorEvent::IO_ERROR, loaderListeners_[1]);
  loader_->addEventListener(runtime::events::SecurityErrorEvent::SECURITY_ERROR,
                            loaderListeners_[2]);
  loader_->addEventListener(runtime::events::ProgressEvent::PROGRESS, loaderListeners_[3]);
  // Started last, with all four listeners in place, so that no event is missed.
  loader_->load(urlRequest());
}

void Res::cancelTransfer() {
  if (!loader_) return;
  // The member is emptied and the listeners are dropped before close, so a nested call returns at
  // once and, if close throws, the handle has already let go of the loader.
  std::shared_ptr<runtime::net::URLLoader> loader = std::move(loader_);
  loaderListeners_.clear();
  loader->close();
}

void Res::transferProgress(std::uint64_t loaded, std::uint64_t total) {
  bytesLoaded = loaded;
  bytesTotal = total;
  dispatchEvent(runtime::events::ProgressEvent(runtime::events::ProgressEvent::PROGRESS, false,
                                               false, loaded, total));
}

void Res::transferComplete(runtime::value::ByteArray bytes) {
  data = std::move(bytes);
  data->setPosition(0);
  // The real length replaces whatever totals the progress events reported.
  bytesLoaded = bytesTotal = data->length();
  dispatchEvent(Event(Event::COMPLETE));
}

// Both kinds lead to a hook that sets Idle; the event type is what lets listeners tell them apart.
void Res::transferFailed(const std::string& text, bool securityError) {
  if (securityError) {
    dispatchEvent(runtime::events::SecurityErrorEvent(
        runtime::events::SecurityErrorEvent::SECURITY_ERROR, false, false, text));
  } else {
    dispatchEvent(
        runtime::events::IOErrorEvent(runtime::events::IOErrorEvent::IO_ERROR, false, false, text));
  }
}

}  // namespace resources
