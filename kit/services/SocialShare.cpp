/*
 * Posts a picture to Facebook and bridges the login that may have to come first. Until init() has
 * created the extension, a post does nothing. A post by a logged-out player is stored and the
 * login started; the login event then sends the stored post through the same method again. One
 * handler takes the extension's events, logs them, and resumes the waiting post or runs the
 * callback.
 */
#include "kit/services/SocialShare.h"

#include <exception>

#include "kit/services/ShareUtil.h"
#include "runtime/display/BitmapData.h"
#include "runtime/extensions/SocialShareEvent.h"
#include "runtime/extensions/SocialShareExtension.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/NativeDialog.h"
#include "shell/log/debug.h"

namespace kit::services {

using runtime::extensions::SocialShareEvent;
using runtime::extensions::SocialShareExtension;

namespace {

// The instance of the context in effect, made on first use.
struct Instance {
  std::unique_ptr<SocialShare> instance;
};

std::unique_ptr<SocialShare>& instanceSlot() {
  return runtime::services::ServicesContext::state<Instance>().instance;
}

template <class... Args>
void log(const Args&... args) {
  shell::log::debug("[SocialShare]", args...);
}

}  // namespace

SocialShare& SocialShare::getInstance() {
  auto& instance = instanceSlot();
  if (!instance) instance.reset(new SocialShare());
  return *instance;
}

SocialShare::~SocialShare() {
  lifetime_.end();
  for (const auto& [type, listener] : listeners_) extension_->removeEventListener(type, listener);
}

void SocialShare::init() {
  if (!SocialShareExtension::isSupported()) {
    log("the social-share extension is not supported");
    return;
  }
  // ShareUtil::initialize() calls this once; a second call would replace extension_ and add every
  // listener again.
  extension_ = SocialShareExtension::create();
  if (extension_->isFacebookSupported()) {
    try {
      extension_->initFacebook(ShareUtil::FACEBOOK_APP_ID, "");
    } catch (const std::exception& e) {
      log("Facebook could not be initialised:", e.what());
    }
  }
  // Reached also when Facebook is unsupported or its setup threw, so the events are listened to
  // either way.
  for (const char* type :
       {SocialShareEvent::FACEBOOK_LOGGED_IN, SocialShareEvent::FACEBOOK_LOGIN_FAILED,
        SocialShareEvent::FACEBOOK_LOGIN_CANCELED, SocialShareEvent::FACEBOOK_LOGGED_OUT,
        SocialShareEvent::FACEBOOK_REQUEST_FAILED, SocialShareEvent::FACEBOOK_DIALOG_FINISHED,
        SocialShareEvent::FACEBOOK_DIALOG_CANCELED, SocialShareEvent::FACEBOOK_DIALOG_FAILED,
        SocialShareEvent::FACEBOOK_RESPONSE, SocialShareEvent::FACEBOOK_AD_ID_RESPONSE,
        SocialShareEvent::MAIL_COMPOSER_FINISHED, SocialShareEvent::TWITTER_COMPOSER_FINISHED,
        SocialShareEvent::SHARE_FINISHED}) {
    listeners_.emplace_back(
        type, runtime::events::Listener::bind(lifetime_, this, &SocialShare::onFacebookEvent));
    extension_->addEventListener(type, listeners_.back().second);
  }
}

void SocialShare::postPhotoFacebook(const std::string& message,
                                    const std::shared_ptr<runtime::display::BitmapData>& picture,
                                    Callback callback) {
  // Stored before the checks, so it replaces the previous callback even if nothing is posted, and
  // in that case it is not run.
  callback_ = std::move(callback);
  if (!extension_ || !picture) return;
  if (!extension_->isFacebookAuthenticated()) {
    message_ = message;
    // A copy, since the caller may change or dispose its picture during the login. There is one
    // slot: a second post before the login replaces the first.
    picture_ = picture->clone();
    extension_->authenticateWithFacebook(LOGIN_PERMISSIONS);
    return;
  }
  extension_->facebookPostPhoto(message, *picture);
}

void SocialShare::runCallback() {
  // callback_ stays set, so each later reply runs it again until another post replaces it.
  if (callback_) callback_();
}

// Events not named below, a cancelled login among them, are only logged, and a waiting post stays
// stored.
void SocialShare::onFacebookEvent(SocialShareEvent& event) {
  const std::string& type = event.type();
  log(type, event.graphPath, event.reason);
  if (type == SocialShareEvent::FACEBOOK_LOGGED_IN) {
    // The waiting post goes out once; a later login posts nothing again.
    if (!picture_) return;
    // Both fields are emptied before the new call, because that call fills them again if the
    // player is still not authenticated.
    const auto picture = std::move(picture_);
    const std::string message = std::move(message_);
    picture_ = nullptr;
    message_.clear();
    postPhotoFacebook(message, picture, callback_);
  } else if (type == SocialShareEvent::FACEBOOK_RESPONSE) {
    if (!event.people.empty() && event.graphPath != "me" && event.graphPath != "me/friends") {
      runtime::system::NativeDialog::show("Thank You!", "Share Successfully", {"OK"});
    }
    runCallback();
  } else if (type == SocialShareEvent::FACEBOOK_LOGIN_FAILED ||
             type == SocialShareEvent::FACEBOOK_REQUEST_FAILED ||
             type == SocialShareEvent::FACEBOOK_AD_ID_RESPONSE) {
    runCallback();
  }
}

}  // namespace kit::services
