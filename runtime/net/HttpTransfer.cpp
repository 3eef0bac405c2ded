/*
 * Runs one HTTP request through libcurl's multi interface. The constructor sets up an easy handle
 * and joins it to the pump's set; while the pump drives that set, onData gathers the reply, and
 * finish() turns the libcurl result and the HTTP status into an outcome and an error text. libcurl
 * holds raw pointers to this object, so it must stay at one address until the destructor detaches
 * the handle.
 */
#include "runtime/net/HttpTransfer.h"

#include <cstdlib>
#include <stdexcept>

#include "runtime/net/NetworkPump.h"

namespace runtime::net {

namespace {

constexpr const char* ALLOWED_PROTOCOLS = "http,https";
constexpr const char* USER_AGENT = "Plumerina/1.0";

// Loopback addresses never go through a proxy, whatever the environment says.
std::string noProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0') {
      // The first variable with a value wins, lower case before upper, and the loopback names are
      // appended to it: "intranet" becomes "intranet," followed by the list.
      return std::string(value) + "," + list;
    }
  }
  return list;
}

}  // namespace

HttpTransfer::HttpTransfer(const std::string& url, bool post, const std::string& body,
                           const std::string& contentType, const NetSettings& settings)
    : easy_(curl_easy_init()), url_(url), maxBytes_(settings.maxReplyBytes) {
  if (easy_ == nullptr) throw std::runtime_error("libcurl failed to make a transfer");
  const std::string noProxy = noProxyList();
  curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
  // Redirects have their own protocol list, so a reply cannot lead the transfer on to a file URL.
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
  curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeoutMs));
  // A reply that announces more than the limit fails before its body; one that does not is
  // stopped by onData once it passes the limit.
  curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the host name; the peer check alone would accept
  // a valid certificate of another host.
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, settings.caFile.c_str());
  curl_easy_setopt(easy_, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, USER_AGENT);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::onData);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  if (post) {
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once. Without it
    // libcurl would measure the body as a C string and cut it at the first zero byte.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, body.c_str());
    headers_ = curl_slist_append(headers_, ("Content-Type: " + contentType).c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
  }
  // A constructor that throws gets no destructor call, so the handle and headers are freed here.
  if (curl_multi_add_handle(NetworkPump::instance().multi(), easy_) != CURLM_OK) {
    curl_slist_free_all(headers_);
    curl_easy_cleanup(easy_);
    throw std::runtime_error("libcurl refused the transfer");
  }
}

HttpTransfer::~HttpTransfer() {
  // The handle leaves the set before it is cleaned up, and the headers go last because libcurl
  // keeps only a pointer to them.
  curl_multi_remove_handle(NetworkPump::instance().multi(), easy_);
  curl_easy_cleanup(easy_);
  curl_slist_free_all(headers_);
}

std::size_t HttpTransfer::onData(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<HttpTransfer*>(self);
  const std::size_t length = size * count;
  if (transfer->bytes_.size() + length > transfer->maxBytes_) {
    // Returning 0 for a non-empty block makes libcurl abort with a write error; the flag lets
    // finish() report the limit instead. With a limit of 10 and 8 bytes held, 2 more fit but 3
    // stop the transfer.
    transfer->tooLarge_ = true;
    return 0;
  }
  transfer->bytes_.insert(transfer->bytes_.end(), data, data + length);
  return length;
}

void HttpTransfer::finish(CURLcode result) {
  if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
    outcome_ = Outcome::IO_ERROR;
    errorText_ = "the reply of " + url_ + " is larger than " + std::to_string(maxBytes_) + " bytes";
    return;
  }
  if (result == CURLE_UNSUPPORTED_PROTOCOL) {
    outcome_ = Outcome::SECURITY_ERROR;
    errorText_ = "only http and https may be loaded: " + url_;
    return;
  }
  if (result != CURLE_OK) {
    outcome_ = Outcome::IO_ERROR;
    errorText_ = std::string(result == CURLE_OPERATION_TIMEDOUT ? "timed out: " : "") +
                 std::string(errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(result)) +
                 ": " + url_;
    return;
  }
  const long status = httpStatus();
  // libcurl counts a 404 as a successful transfer here, so the status needs its own test. A body
  // that came with it stays in bytes_.
  if (status >= 400) {
    outcome_ = Outcome::IO_ERROR;
    errorText_ = "HTTP status " + std::to_string(status) + ": " + url_;
    return;
  }
  outcome_ = Outcome::DONE;
}

long HttpTransfer::httpStatus() const {
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

std::uint64_t HttpTransfer::bytesTotal() const {
  // libcurl reports -1 for an unknown length, which becomes 0, the same as an empty reply.
  curl_off_t length = -1;
  curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length > 0 ? static_cast<std::uint64_t>(length) : 0;
}

}  // namespace runtime::net
