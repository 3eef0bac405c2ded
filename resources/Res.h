#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "resources/ResState.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/Lifetime.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/value/ByteArray.h"

namespace resources {

// A resource handle: the load of one file or URL by name, and the loaded data. The handle
// raises its load's events on itself ("start", "progress", "complete", "ioError",
// "securityError"); its own hooks run first, since they are registered at the highest priority
// when the handle is made. A kind that works on the data overrides completeHandler, takes the
// raw completion over (takeOverCompletion) and raises a fresh "complete" when it is done.
class Res : public runtime::events::EventDispatcher {
 public:
  enum class DataFormat { BINARY, TEXT };
  static constexpr int HOOK_PRIORITY = 0x7fffffff;
  // An error event raised when a kind cannot make its data into what it needs (a module or
  // picture that does not decode); no queue retries it.
  static constexpr const char* DECODE_ERROR = "decodeError";

  using FailureCallback = std::function<void(const std::string& reason)>;

  explicit Res(std::string path);
  ~Res() override;

  ResState state = ResState::Idle;
  // The cache key; a kind may change it when it is made.
  std::string path;
  // What is loaded: path made absolute.
  std::string url;
  // May stand in for a later handle of the same path (on a queue with one load at a time).
  bool cacheable = true;
  // Raised by one at every start of a load: 0 after the first attempt began.
  int retired = -1;
  int numVisited = 1;
  // Milliseconds on the frame loop's clock at the last hand-out.
  double lastVisited = 0;
  DataFormat dataFormat = DataFormat::BINARY;
  std::optional<runtime::value::ByteArray> data;
  std::uint64_t bytesLoaded = 0;
  std::uint64_t bytesTotal = 0;

  // Starts loading url: retired + 1, state LoadInProgress, "start".
  void startLoad();
  // Takes the data as its own and raises "complete" on the next frame.
  void complete(runtime::value::ByteArray bytes);
  // Stops a load in progress and raises "dispose"; true when the handle may leave the cache.
  virtual bool dispose();
  // numVisited + 1, lastVisited = now, byte data rewound to its start.
  void markAsVisited();
  // From the path's last "." on, the dot included; the whole path without a ".".
  std::string extension() const;
  // The data as UTF-8 text; empty without data.
  std::string text() const;
  // A new request for url; kinds that ask differently (a query, a POST) override it.
  virtual runtime::net::URLRequest urlRequest() const;

  // Calls back once when the handle fails for good: the I/O error of its last attempt, a
  // security error (never retried by itself) or data its kind cannot use.
  void onFailure(FailureCallback callback);

 protected:
  virtual void completeHandler(runtime::events::Event& event);
  virtual void ioErrorHandler(runtime::events::Event& event);
  virtual void securityErrorHandler(runtime::events::Event& event);
  // For a kind's completeHandler: unregisters the completion hook and keeps this "complete"
  // from every other listener (the queue and the requester).
  void takeOverCompletion(runtime::events::Event& event);
  // The kind's own, fresh "complete".
  void raiseComplete();

  // The transfer of urlRequest() through a URLLoader; it ends in transferComplete or
  // transferFailed, never inside the call that began it.
  virtual void beginTransfer();
  virtual void cancelTransfer();
  void transferProgress(std::uint64_t loaded, std::uint64_t total);
  void transferComplete(runtime::value::ByteArray bytes);
  void transferFailed(const std::string& text, bool securityError = false);

 private:
  runtime::events::ListenerRef completeHook_;
  runtime::events::ListenerRef ioErrorHook_;
  runtime::events::ListenerRef securityErrorHook_;
  std::shared_ptr<runtime::net::URLLoader> loader_;
  std::vector<runtime::events::ListenerRef> loaderListeners_;
  std::vector<runtime::events::ListenerRef> failureListeners_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace resources
