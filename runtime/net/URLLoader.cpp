/*
 * Loads a URL over HTTP or from the install directory and reports the load as events from the
 * network pump. load() only picks the source and records it in pending_; pumpStep() sends the open
 * event once and then runs the file or HTTP step, or reports the recorded refusal. Each ending
 * calls close() before its last event, so a listener may start a new load at once. Between events,
 * generation_ shows whether a listener has closed or restarted the loader.
 */
#include "runtime/net/URLLoader.h"

#include <cctype>
#include <stdexcept>
#include <system_error>

#include "runtime/events/Event.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/events/SecurityErrorEvent.h"
#include "runtime/net/HttpTransfer.h"
#include "runtime/system/Files.h"

namespace runtime::net {

namespace {

// The scheme of a URL, lower-cased; empty for a relative name.
std::string schemeOf(const std::string& url) {
  // The casts to unsigned char are needed because the character tests are undefined for negative
  // values.
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  for (std::size_t i = 1; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c == ':') {
      std::string scheme = url.substr(0, i);
      for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      return scheme;
    }
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

}  // namespace

URLLoader::URLLoader() = default;

// The pump keeps a raw pointer to the loader, so it must be removed here.
URLLoader::~URLLoader() { NetworkPump::instance().remove(this); }

void URLLoader::load(const URLRequest& request) {
  // Ends a running load without an event, before the old results are dropped.
  close();
  text_.clear();
  bytes_.clear();
  bytesLoaded_ = bytesTotal_ = 0;
  httpStatus_ = 0;
  url_ = request.url;

  const std::string scheme = schemeOf(request.url);
  if (scheme == "http" || scheme == "https") {
    transfer_ = std::make_unique<HttpTransfer>(
        request.wireUrl(), request.method == URLRequestMethod::POST, request.wireBody(),
        request.contentType, NetSettings::current());
    pending_ = Pending::HTTP;
  } else if (!scheme.empty()) {
    // A refusal is only noted here, so the caller gets it as an event from a later step and can
    // add listeners after load().
    pending_ = Pending::SECURITY_ERROR;
    securityText_ = "only http, https and names of installed files may be loaded: " + url_;
  } else {
    try {
      file_ = system::Files::inInstallDirectory(request.url);
      pending_ = Pending::FILE;
    } catch (const std::invalid_argument& error) {
      // A name that Files rejects as invalid counts as a security error; a file that cannot be
      // read fails later, in stepFile(), as an I/O error.
      pending_ = Pending::SECURITY_ERROR;
      securityText_ = error.what();
    }
  }
  // Owned loaders live until their load ends, even when the caller lets go.
  keepAlive_ = std::dynamic_pointer_cast<URLLoader>(weak_from_this().lock());
  NetworkPump::instance().add(this);
}

// Leaves the text, bytes, counts and status alone: finishWithData() stores its result before it
// calls this. Only load() resets them.
void URLLoader::close() {
  ++generation_;
  pending_ = Pending::NONE;
  transfer_.reset();
  opened_ = false;
  NetworkPump::instance().remove(this);
  // Released last: it may hold the only reference to this loader.
  auto release = std::move(keepAlive_);
}

// Returns false when a listener has called close() or load(). The caller must then return at once,
// as transfer_ and pending_ may belong to another load or to none.
bool URLLoader::dispatchChecked(events::Event& event) {
  const std::uint64_t generation = generation_;
  dispatchEvent(event);
  return generation == generation_;
}

void URLLoader::pumpStep() {
  // The loader stays alive through its own events, whatever the listeners drop.
  const auto self = keepAlive_;
  // Refused and failing loads pass here too, so the open event precedes their error event.
  if (!opened_) {
    opened_ = true;
    events::Event open(events::Event::OPEN);
    if (!dispatchChecked(open)) return;
  }
  switch (pending_) {
    case Pending::SECURITY_ERROR:
      failSecurity(securityText_);
      break;
    case Pending::FILE:
      stepFile();
      break;
    case Pending::HTTP:
      stepHttp();
      break;
    case Pending::NONE:
      break;
  }
}

void URLLoader::stepFile() {
  std::vector<std::uint8_t> raw;
  try {
    // The whole file is read in this one step, so there is a single progress event with both
    // counts equal to its size.
    raw = system::Files::read(file_).takeBytes();
  } catch (const std::exception& error) {
    failIo("cannot read " + url_ + ": " + error.what());
    return;
  }
  bytesLoaded_ = bytesTotal_ = raw.size();
  events::ProgressEvent progress(events::ProgressEvent::PROGRESS, false, false, bytesLoaded_,
                                 bytesTotal_);
  if (!dispatchChecked(progress)) return;
  finishWithData(std::move(raw));
}

void URLLoader::stepHttp() {
  const std::uint64_t loaded = transfer_->bytes().size();
  const std::uint64_t total = transfer_->bytesTotal();
  // A newly announced length counts as progress even without bytes: 0 of 0 becomes 0 of 5000, then
  // 2000 of 5000. This comes before the outcome is examined, so the last bytes are reported before
  // the load ends.
  if (loaded != bytesLoaded_ || total != bytesTotal_) {
    bytesLoaded_ = loaded;
    bytesTotal_ = total;
    events::ProgressEvent progress(events::ProgressEvent::PROGRESS, false, false, bytesLoaded_,
                                   bytesTotal_);
    if (!dispatchChecked(progress)) return;
  }
  switch (transfer_->outcome()) {
    case HttpTransfer::Outcome::RUNNING:
      return;
    case HttpTransfer::Outcome::DONE: {
      // Status and bytes are taken while the transfer exists; close() destroys it.
      httpStatus_ = static_cast<int>(transfer_->httpStatus());
      finishWithData(transfer_->takeBytes());
      return;
    }
    case HttpTransfer::Outcome::IO_ERROR:
      httpStatus_ = static_cast<int>(transfer_->httpStatus());
      failIo(transfer_->errorText());
      return;
    case HttpTransfer::Outcome::SECURITY_ERROR:
      failSecurity(transfer_->errorText());
      return;
  }
}

void URLLoader::finishWithData(std::vector<std::uint8_t> raw) {
  if (dataFormat_ == URLLoaderDataFormat::TEXT) {
    std::string_view text(reinterpret_cast<const char*>(raw.data()), raw.size());
    // The mark is removed from text only; binary data keeps its first three bytes.
    if (text.starts_with(UTF8_BOM)) text.remove_prefix(UTF8_BOM.size());
    text_ = std::string(text);
  } else {
    bytes_ = value::ByteArray(std::move(raw));
  }
  close();
  dispatchEvent(events::Event(events::Event::COMPLETE));
}

// The text is passed by value, because it may come from the transfer that close() destroys.
void URLLoader::failIo(std::string text) {
  close();
  dispatchEvent(events::IOErrorEvent(events::IOErrorEvent::IO_ERROR, false, false, std::move(text),
                                     STREAM_ERROR_ID));
}

// httpStatus_ is not set on this path and keeps the 0 from load().
void URLLoader::failSecurity(std::string text) {
  close();
  dispatchEvent(events::SecurityErrorEvent(events::SecurityErrorEvent::SECURITY_ERROR, false, false,
                                           std::move(text), SECURITY_ERROR_ID));
}

}  // namespace runtime::net
