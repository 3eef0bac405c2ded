#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/value/Value.h"
#include "shell/host/QXAPI.h"

namespace shell::host {

// The kit's global names in effect: the bridge object "qxapi" and the global functions. The
// host module defines its set first; the game content's copies, defined when the content loads,
// keep out of every name already defined, so the content's calls reach the host's definitions.
class KitGlobals {
 public:
  using Value = runtime::value::Value;

  KitGlobals() = delete;

  // Defines the name unless a definition is in effect; returns whether it took.
  static bool define(const std::string& name, const Value& value);
  static bool has(const std::string& name);
  static Value get(const std::string& name);
  // Calls the function in effect; std::runtime_error when the name holds none.
  static Value call(const std::string& name, const std::vector<Value>& arguments = {});
  // The bridge object in effect; made with the host's definitions when none is.
  static std::shared_ptr<QXAPI> qxapi();

  // The host module's qxapi, showAD, showPopup, promote, sdk_manage, i18n and trackView.
  static void defineHostNames();
  // The game content's copies: its own qxapi, and sdk_manage and showAD forwarding to the
  // qxapi in effect.
  static void defineContentNames();
};

}  // namespace shell::host
