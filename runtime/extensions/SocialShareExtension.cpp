/*
 * Plays the part of a social network in memory: a login goes from initialised to pending to
 * answered, and photo posts are accepted only while logged in. The support switch and the single
 * instance live together in the services context. State is changed before the matching event is
 * raised, so listeners see the new state.
 */
#include "runtime/extensions/SocialShareExtension.h"

#include <stdexcept>

#include "runtime/display/BitmapData.h"
#include "runtime/services/ServicesContext.h"

namespace runtime::extensions {

namespace {

struct Shared {
  bool supported = true;
  std::shared_ptr<SocialShareExtension> instance;
};

Shared& shared() { return services::ServicesContext::state<Shared>(); }

}  // namespace

bool SocialShareExtension::isSupported() { return shared().supported; }
void SocialShareExtension::setSupported(bool supported) { shared().supported = supported; }

std::shared_ptr<SocialShareExtension> SocialShareExtension::create() {
  // Switching support off hides the instance without dropping it; once support is back, callers
  // get the same one with its login and posts.
  if (!isSupported()) return nullptr;
  if (!shared().instance) shared().instance = std::make_shared<SocialShareExtension>();
  return shared().instance;
}

void SocialShareExtension::initFacebook(const std::string& appId, const std::string&) {
  if (!facebookSupported_) throw std::logic_error("Facebook is not supported on this device");
  appId_ = appId;
}

void SocialShareExtension::authenticateWithFacebook(const std::string& permissions) {
  // An empty app id counts as not initialised, even if initFacebook() was called with it.
  if (appId_.empty()) throw std::logic_error("Facebook is not initialised");
  permissions_ = permissions;
  loginPending_ = true;
}

void SocialShareExtension::facebookPostPhoto(const std::string& message,
                                             const display::BitmapData& picture) {
  if (!loggedIn_) {
    raise(SocialShareEvent(SocialShareEvent::FACEBOOK_REQUEST_FAILED, PHOTOS_PATH, {},
                           "not logged in"));
    return;
  }
  // Only the picture's size is kept, not its pixels. A post refused above leaves no record.
  posts_.push_back({message, picture.width(), picture.height()});
  raise(SocialShareEvent(SocialShareEvent::FACEBOOK_RESPONSE, PHOTOS_PATH));
}

void SocialShareExtension::answerLogin(bool success) {
  if (!loginPending_) return;
  loginPending_ = false;
  // A failed answer also ends an earlier login, which had stayed valid while the new one was
  // pending.
  loggedIn_ = success;
  raise(SocialShareEvent(success ? SocialShareEvent::FACEBOOK_LOGGED_IN
                                 : SocialShareEvent::FACEBOOK_LOGIN_FAILED));
}

void SocialShareExtension::raise(const SocialShareEvent& event) {
  SocialShareEvent copy(event);
  dispatchEvent(copy);
}

}  // namespace runtime::extensions
