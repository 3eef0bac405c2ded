#include "resources/Res.h"

#include "resources/ResEvent.h"
#include "resources/ResManager.h"
#include "resources/callLater.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/events/SecurityErrorEvent.h"
#include "runtime/system/Files.h"
#include "runtime/system/FrameLoop.h"

namespace resources {

namespace {

using runtime::events::Event;
using runtime::events::Listener;

double nowMs() {
  return runtime::system::FrameLoop::hasCurrent()
             ? runtime::system::FrameLoop::current().clock().nowMs()
             : 0;
}

}  // namespace

Res::Res(std::string name)
    : path(std::move(name)), url(ResManager::getAbsoluteURL(path)), lastVisited(nowMs()) {
  // The hooks capture the handle itself: they are owned by it and die with it.
  completeHook_ = Listener::create([this](Event& event) { completeHandler(event); });
  ioErrorHook_ = Listener::create([this](Event& event) { ioErrorHandler(event); });
  securityErrorHook_ = Listener::create([this](Event& event) { securityErrorHandler(event); });
  addEventListener(Event::COMPLETE, completeHook_, false, HOOK_PRIORITY);
  addEventListener(runtime::events::IOErrorEvent::IO_ERROR, ioErrorHook_, false, HOOK_PRIORITY);
  addEventListener(runtime::events::SecurityErrorEvent::SECURITY_ERROR, securityErrorHook_, false,
                   HOOK_PRIORITY);
}

Res::~Res() = default;

void Res::startLoad() {
  ++retired;
  state = ResState::LoadInProgress;
  dispatchEvent(ResEvent(ResEvent::START));
  beginTransfer();
}

void Res::complete(runtime::system::ByteArray bytes) {
  state = ResState::LoadInProgress;
  data = std::move(bytes);
  data->setPosition(0);
  bytesLoaded = bytesTotal = data->length();
  auto self = std::static_pointer_cast<Res>(shared_from_this());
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
  if (data) data->setPosition(0);
}

std::string Res::extension() const {
  std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot);
}

std::string Res::text() const { return data ? data->toBytesString() : std::string(); }

void Res::completeHandler(Event&) { state = ResState::LoadComplete; }

void Res::ioErrorHandler(Event&) { state = ResState::Idle; }

void Res::securityErrorHandler(Event&) { state = ResState::Idle; }

void Res::takeOverCompletion(Event& event) {
  removeEventListener(Event::COMPLETE, completeHook_);
  event.stopImmediatePropagation();
  event.preventDefault();
}

void Res::raiseComplete() { dispatchEvent(Event(Event::COMPLETE)); }

void Res::beginTransfer() {
  std::uint64_t transfer = ++transfer_;
  auto self = std::static_pointer_cast<Res>(shared_from_this());
  callLater([self, transfer] {
    if (self->transfer_ != transfer) return;
    runtime::system::ByteArray bytes;
    try {
      bytes = runtime::system::Files::read(runtime::system::Files::inInstallDirectory(self->url));
    } catch (const std::exception& error) {
      self->transferFailed(error.what());
      return;
    }
    self->transferComplete(std::move(bytes));
  });
}

void Res::cancelTransfer() { ++transfer_; }

void Res::transferProgress(std::uint64_t loaded, std::uint64_t total) {
  bytesLoaded = loaded;
  bytesTotal = total;
  dispatchEvent(runtime::events::ProgressEvent(runtime::events::ProgressEvent::PROGRESS, false,
                                               false, loaded, total));
}

void Res::transferComplete(runtime::system::ByteArray bytes) {
  data = std::move(bytes);
  data->setPosition(0);
  bytesLoaded = bytesTotal = data->length();
  dispatchEvent(Event(Event::COMPLETE));
}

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
