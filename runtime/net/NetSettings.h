#pragma once

#include <cstdint>
#include <string>

namespace runtime::net {

// Limits every URL load and socket connection takes when it starts. Each limit ends a load in
// an I/O error: a server that is slow, huge or redirects without end never hangs the program.
struct NetSettings {
  static constexpr int DEFAULT_CONNECT_TIMEOUT_MS = 10000;
  static constexpr int DEFAULT_TOTAL_TIMEOUT_MS = 30000;
  static constexpr std::uint64_t DEFAULT_MAX_REPLY_BYTES = 16 * 1024 * 1024;
  static constexpr int DEFAULT_MAX_REDIRECTS = 10;

  int connectTimeoutMs = DEFAULT_CONNECT_TIMEOUT_MS;
  int totalTimeoutMs = DEFAULT_TOTAL_TIMEOUT_MS;
  std::uint64_t maxReplyBytes = DEFAULT_MAX_REPLY_BYTES;
  int maxRedirects = DEFAULT_MAX_REDIRECTS;
  // Certificate authorities for https, a PEM file; empty: the system's.
  std::string caFile;

  // The settings new loads and connections take; changing them leaves running ones alone.
  static NetSettings& current();
};

}  // namespace runtime::net
