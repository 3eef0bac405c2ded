#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/events/Lifetime.h"
#include "runtime/events/Listener.h"

namespace runtime::display {
class BitmapData;
}
namespace runtime::extensions {
class SocialShareExtension;
class SocialShareEvent;
}  // namespace runtime::extensions

namespace kit::services {

// Facebook posting through the device's social-share extension, logging in first when needed.
// One instance; it holds the post that waits for a login.
class SocialShare {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* LOGIN_PERMISSIONS = "public_profile";

  ~SocialShare();
  SocialShare(const SocialShare&) = delete;
  SocialShare& operator=(const SocialShare&) = delete;

  static SocialShare& getInstance();

  // Sets up the extension and Facebook; stops early where either is not supported.
  void init();
  // Posts the photo, or remembers it and starts the login when the player is logged out.
  void postPhotoFacebook(const std::string& message,
                         const std::shared_ptr<runtime::display::BitmapData>& picture,
                         Callback callback);

  // The post that waits for a login, if any.
  bool hasWaitingPost() const { return static_cast<bool>(picture_); }

 private:
  SocialShare() = default;
  void onFacebookEvent(runtime::extensions::SocialShareEvent& event);
  void runCallback();

  std::shared_ptr<runtime::extensions::SocialShareExtension> extension_;
  std::vector<std::pair<const char*, runtime::events::ListenerRef>> listeners_;
  Callback callback_;
  std::shared_ptr<runtime::display::BitmapData> picture_;
  std::string message_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace kit::services
