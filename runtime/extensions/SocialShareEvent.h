/*
 * Defines the event types for Facebook, mail, Twitter and general sharing, together with the data
 * they may carry. One class serves them all: a listener tells them apart by type and then reads
 * the fields that type fills.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/events/Event.h"

namespace runtime::extensions {

// An event of the social-share extension. Graph responses name their path and, for lists of
// people, the people; failures carry their reason.
class SocialShareEvent : public events::Event {
 public:
  static constexpr const char* FACEBOOK_LOGGED_IN = "facebookLoggedIn";
  static constexpr const char* FACEBOOK_LOGIN_FAILED = "facebookLoginFailed";
  static constexpr const char* FACEBOOK_LOGIN_CANCELED = "facebookLoginCanceled";
  static constexpr const char* FACEBOOK_LOGGED_OUT = "facebookLoggedOut";
  static constexpr const char* FACEBOOK_REQUEST_FAILED = "facebookRequestFailed";
  static constexpr const char* FACEBOOK_DIALOG_FINISHED = "facebookDialogFinished";
  static constexpr const char* FACEBOOK_DIALOG_CANCELED = "facebookDialogCanceled";
  static constexpr const char* FACEBOOK_DIALOG_FAILED = "facebookDialogFailed";
  static constexpr const char* FACEBOOK_RESPONSE = "facebookResponse";
  static constexpr const char* FACEBOOK_AD_ID_RESPONSE = "facebookAdIdResponse";
  static constexpr const char* MAIL_COMPOSER_FINISHED = "mailComposerFinished";
  static constexpr const char* TWITTER_COMPOSER_FINISHED = "twitterComposerFinished";
  static constexpr const char* SHARE_FINISHED = "shareFinished";

  // Only the type is required; whatever is left out stays empty, so an empty reason or list means
  // that none was given.
  explicit SocialShareEvent(std::string type, std::string graphPath = {},
                            std::vector<std::string> people = {}, std::string reason = {});

  // Copies as this class so the added fields survive; a subclass with fields of its own needs its
  // own override.
  std::shared_ptr<events::Event> clone() const override;

  std::string graphPath;
  std::vector<std::string> people;
  std::string reason;
};

}  // namespace runtime::extensions
