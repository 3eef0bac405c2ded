/*
 * Hands out trackers tied to the configured endpoint and a client id kept in shared storage. The
 * endpoint is one setting for the whole process, and being non-empty is what makes the extension
 * supported. A tracker gets the endpoint as it stands when it is made.
 */
#include "runtime/extensions/AnalyticsExtension.h"

#include <cstdio>
#include <random>

#include "runtime/system/SharedObject.h"

namespace runtime::extensions {

namespace {

std::string& configuredEndpoint() {
  static std::string endpoint;
  return endpoint;
}

// A random version 4 UUID.
std::string newClientId() {
  std::random_device source;
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char bytes[16];
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(byte(source));
  // The version goes in the high half of byte 6 and the variant in the top two bits of byte 8:
  // 0xAB becomes 0x4B, and 0xFF becomes 0xBF.
  bytes[6] = (bytes[6] & 0x0F) | 0x40;
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  // 32 hex digits, 4 hyphens and the closing null.
  char text[37];
  std::snprintf(text, sizeof text,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

std::string clientId() {
  static std::string perRun;
  try {
    auto record = system::SharedObject::getLocal(AnalyticsExtension::CLIENT_RECORD);
    value::Value stored = record->field("cid");
    // A missing, empty or non-text value is replaced by a new id.
    if (stored.isText() && !stored.asText().empty()) return stored.asText();
    std::string made = newClientId();
    record->setField("cid", made);
    record->flush();
    return made;
  } catch (const std::exception&) {
    // Made once and kept, so trackers made while storage fails share an id.
    if (perRun.empty()) perRun = newClientId();
    return perRun;
  }
}

}  // namespace

bool AnalyticsExtension::isSupported() { return !configuredEndpoint().empty(); }

void AnalyticsExtension::setEndpoint(std::string endpoint) {
  configuredEndpoint() = std::move(endpoint);
}

const std::string& AnalyticsExtension::endpoint() { return configuredEndpoint(); }

std::shared_ptr<AnalyticsTracker> AnalyticsExtension::defaultTracker(
    const std::string& trackingId) {
  if (!isSupported()) return nullptr;
  return std::make_shared<AnalyticsTracker>(configuredEndpoint(), trackingId, clientId());
}

}  // namespace runtime::extensions
