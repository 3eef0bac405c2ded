/*
 * Creates one shared settings object on first use and returns it by reference.
 */
#include "runtime/net/NetSettings.h"

namespace runtime::net {

NetSettings& NetSettings::current() {
  static NetSettings settings;
  return settings;
}

}  // namespace runtime::net
