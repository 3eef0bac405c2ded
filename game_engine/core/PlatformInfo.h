#pragma once

#include <string>
#include <string_view>

#include "runtime/value/Object.h"

namespace game_engine::core {

// The kind of platform the game runs on, set once: the first value set stays.
class PlatformInfo : public runtime::value::Object {
 public:
  static constexpr std::string_view PLATFORM_WEB = "web";
  static constexpr std::string_view PLATFORM_MOBILE = "mobile";

  // Empty until set.
  const std::string& platform() const { return platform_; }
  void setPlatform(std::string_view platform);

  bool isWeb() const { return platform_ == PLATFORM_WEB; }
  bool isMobile() const { return platform_ == PLATFORM_MOBILE; }

 private:
  std::string platform_;
  bool set_ = false;
};

}  // namespace game_engine::core
