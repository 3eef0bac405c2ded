#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/NetSettings.h"
#include "runtime/net/NetworkPump.h"
#include "runtime/net/URLRequest.h"
#include "runtime/value/ByteArray.h"

namespace runtime::net {

class HttpTransfer;

enum class URLLoaderDataFormat { TEXT, BINARY };

// Loads an http(s) URL, or a file of the install directory given by a relative name, without
// blocking: work advances when the network pump runs (once per frame), and every event arrives
// from there, never from inside load(). Events: "open", "progress" (bytes loaded and total),
// then "complete", or "ioError" (unreachable, an HTTP error status, a time-out, a reply over the
// size limit, too many redirects, a missing file), or "securityError" (a scheme other than http
// and https, a file name that leaves the install directory). A loader with a load in flight keeps
// itself alive until the load ends, so a caller may drop it after load().
class URLLoader : public events::EventDispatcher, private NetworkPump::Client {
 public:
  static constexpr int STREAM_ERROR_ID = 2032;
  static constexpr int SECURITY_ERROR_ID = 2048;

  URLLoader();
  ~URLLoader() override;

  URLLoaderDataFormat dataFormat() const { return dataFormat_; }
  void setDataFormat(URLLoaderDataFormat format) { dataFormat_ = format; }

  // Starts loading; a load in flight is closed first.
  void load(const URLRequest& request);
  // Stops the load in flight; no further events come from it.
  void close();

  // The reply of the last completed load: as UTF-8 text (a leading byte-order mark dropped) in
  // the TEXT format, as bytes in the BINARY format; the other one is empty.
  const std::string& text() const { return text_; }
  value::ByteArray& bytes() { return bytes_; }
  const value::ByteArray& bytes() const { return bytes_; }

  std::uint64_t bytesLoaded() const { return bytesLoaded_; }
  // 0 while the total is unknown.
  std::uint64_t bytesTotal() const { return bytesTotal_; }
  // The HTTP status of the last reply; 0 for files and before a reply.
  int httpStatus() const { return httpStatus_; }

 private:
  enum class Pending { NONE, FILE, HTTP, SECURITY_ERROR };

  void pumpStep() override;
  void stepFile();
  void stepHttp();
  // Each ends the load in flight, then delivers its last event.
  void finishWithData(std::vector<std::uint8_t> raw);
  void failIo(std::string text);
  void failSecurity(std::string text);
  bool dispatchChecked(events::Event& event);

  URLLoaderDataFormat dataFormat_ = URLLoaderDataFormat::TEXT;
  Pending pending_ = Pending::NONE;
  std::string url_;
  std::filesystem::path file_;
  std::string securityText_;
  std::unique_ptr<HttpTransfer> transfer_;
  std::shared_ptr<URLLoader> keepAlive_;
  bool opened_ = false;
  // Counts loads and closes, so a step can tell that a listener started or closed a load.
  std::uint64_t generation_ = 0;
  std::string text_;
  value::ByteArray bytes_;
  std::uint64_t bytesLoaded_ = 0;
  std::uint64_t bytesTotal_ = 0;
  int httpStatus_ = 0;
};

}  // namespace runtime::net
