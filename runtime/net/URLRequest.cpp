/*
 * Turns a request into what is sent: GET data joins the query and POST data becomes the body, both
 * through the same text form of the data variant.
 */
#include "runtime/net/URLRequest.h"

#include "runtime/net/UrlEncoding.h"

namespace runtime::net {

namespace {

// Only variables are escaped here; text and bytes pass unchanged, and an unset variant gives an
// empty string.
std::string encodedData(const URLRequest::Data& data) {
  if (const auto* variables = std::get_if<URLVariables>(&data)) return variables->toString();
  if (const auto* text = std::get_if<std::string>(&data)) return *text;
  if (const auto* bytes = std::get_if<value::ByteArray>(&data)) return bytes->toBytesString();
  return {};
}

}  // namespace

std::string URLRequest::wireUrl() const {
  // The fragment goes first, or the query would be added behind it.
  std::string base = url.substr(0, url.find('#'));
  if (method == URLRequestMethod::GET) {
    const std::string query = encodedData(data);
    if (!query.empty()) {
      const char joiner = base.find('?') == std::string::npos ? '?' : '&';
      // "/p?x=1" gets "&", "/p" gets "?", and "/p?" needs neither.
      if (base.empty() || (base.back() != '?' && base.back() != '&')) base += joiner;
      base += query;
    }
  }
  return UrlEncoding::normaliseUrl(base);
}

std::string URLRequest::wireBody() const {
  return method == URLRequestMethod::POST ? encodedData(data) : std::string();
}

}  // namespace runtime::net
