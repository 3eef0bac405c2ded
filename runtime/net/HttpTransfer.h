#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/net/NetSettings.h"

namespace runtime::net {

// One HTTP(S) request on the pump's transfer set: the reply accumulates as the pump moves it
// on; finish() marks the end. Destroying it takes it off the set at any time.
class HttpTransfer {
 public:
  enum class Outcome { RUNNING, DONE, IO_ERROR, SECURITY_ERROR };

  // body is sent as a POST when post is true.
  HttpTransfer(const std::string& url, bool post, const std::string& body,
               const std::string& contentType, const NetSettings& settings);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Called by the pump when libcurl reports the transfer done.
  void finish(CURLcode result);

  Outcome outcome() const { return outcome_; }
  const std::string& errorText() const { return errorText_; }
  long httpStatus() const;
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> takeBytes() { return std::move(bytes_); }
  // The announced length of the reply; 0 when unknown.
  std::uint64_t bytesTotal() const;

 private:
  static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self);

  CURL* easy_;
  curl_slist* headers_ = nullptr;
  std::string url_;
  std::uint64_t maxBytes_;
  std::vector<std::uint8_t> bytes_;
  bool tooLarge_ = false;
  Outcome outcome_ = Outcome::RUNNING;
  std::string errorText_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace runtime::net
