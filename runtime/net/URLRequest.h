#pragma once

#include <string>
#include <variant>

#include "runtime/net/URLVariables.h"
#include "runtime/value/ByteArray.h"

namespace runtime::net {

enum class URLRequestMethod { GET, POST };

// What a URLLoader loads: an http(s) URL or a file name relative to the install directory.
// GET appends variables or text data to the query; POST sends the data as the body.
struct URLRequest {
  static constexpr const char* FORM_CONTENT_TYPE = "application/x-www-form-urlencoded";

  using Data = std::variant<std::monostate, URLVariables, std::string, value::ByteArray>;

  URLRequest() = default;
  explicit URLRequest(std::string url) : url(std::move(url)) {}

  // The URL that goes on the wire: normalised, with the data of a GET appended to the query.
  std::string wireUrl() const;
  // The body of a POST.
  std::string wireBody() const;

  std::string url;
  URLRequestMethod method = URLRequestMethod::GET;
  Data data;
  std::string contentType = FORM_CONTENT_TYPE;
};

}  // namespace runtime::net
