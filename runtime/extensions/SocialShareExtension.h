#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/extensions/SocialShareEvent.h"

namespace runtime::display {
class BitmapData;
}

namespace runtime::extensions {

// The simulated social-share extension: Facebook login and photo posts, with the switches and
// the answers that tests and scripts drive. A login waits until answerLogin(); a post is
// recorded and answered at once with the graph response of "me/photos". Events are
// SocialShareEvents on the extension.
class SocialShareExtension : public events::EventDispatcher {
 public:
  static constexpr const char* PHOTOS_PATH = "me/photos";

  struct Post {
    std::string message;
    int width = 0;
    int height = 0;
  };

  static bool isSupported();
  static void setSupported(bool supported);
  // The device's one extension; null where it is not supported.
  static std::shared_ptr<SocialShareExtension> create();

  bool isFacebookSupported() const { return facebookSupported_; }
  void setFacebookSupported(bool supported) { facebookSupported_ = supported; }
  // Throws std::logic_error where Facebook is not supported.
  void initFacebook(const std::string& appId, const std::string& urlSuffix);
  bool isFacebookAuthenticated() const { return loggedIn_; }
  // Starts a login that answerLogin() ends; std::logic_error before initFacebook().
  void authenticateWithFacebook(const std::string& permissions);
  // Posts while logged in; otherwise raises FACEBOOK_REQUEST_FAILED.
  void facebookPostPhoto(const std::string& message, const display::BitmapData& picture);

  // Ends the pending login: logged in, or failed. Nothing when no login is pending.
  void answerLogin(bool success);
  void raise(const SocialShareEvent& event);

  const std::string& appId() const { return appId_; }
  const std::string& requestedPermissions() const { return permissions_; }
  bool loginPending() const { return loginPending_; }
  const std::vector<Post>& posts() const { return posts_; }

  SocialShareExtension() = default;

 private:
  bool facebookSupported_ = true;
  bool loggedIn_ = false;
  bool loginPending_ = false;
  std::string appId_;
  std::string permissions_;
  std::vector<Post> posts_;
};

}  // namespace runtime::extensions
