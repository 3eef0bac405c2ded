/*
 * Keeps a launch record in local shared storage and posts the number of unreported launches.
 * setAnalytics updates and flushes the record first, then fills the request from it and starts the
 * loader; the loader's events later run onReply, which clears the unreported count, or onError,
 * which logs. The instance and the app id sit in the services context's state, reached through the
 * two accessors below.
 */
#include "kit/analytics/SimpleAnalysis.h"

#include <limits>

#include "resources/StringUtil.h"
#include "runtime/events/ErrorEvent.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/SecurityErrorEvent.h"
#include "runtime/services/ServicesContext.h"
#include "runtime/system/SharedObject.h"
#include "shell/log/debug.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/SystemUtil.h"

namespace kit::analytics {

namespace {

using runtime::events::Event;
using runtime::events::Listener;

// Reached through references, so assigning to instance() or appId() changes the shared state
// itself.
struct Statics {
  std::unique_ptr<SimpleAnalysis> instance;
  std::string appId;
};

std::unique_ptr<SimpleAnalysis>& instance() {
  return runtime::services::ServicesContext::state<Statics>().instance;
}

std::string& appId() { return runtime::services::ServicesContext::state<Statics>().appId; }

// One more launch: a count that has reached the largest integer stays there instead of
// wrapping to a negative one.
std::int64_t oneMore(const runtime::value::Value& count) {
  // The limit is tested before adding, because signed overflow is undefined in C++. A stored 4
  // gives 5.
  const std::int64_t value = count.toInteger();
  return value == std::numeric_limits<std::int64_t>::max() ? value : value + 1;
}

}  // namespace

SimpleAnalysis& SimpleAnalysis::getInstance() {
  // The constructor is private, so std::make_unique cannot reach it; a member of the class has to
  // call new.
  if (!instance()) instance().reset(new SimpleAnalysis());
  return *instance();
}

SimpleAnalysis::SimpleAnalysis()
    : request_(shell::settings::GameInfo::host().publisherBase + ENDPOINT_PATH),
      loader_(std::make_shared<runtime::net::URLLoader>()) {
  request_.method = runtime::net::URLRequestMethod::POST;
  // The order matters: setAnalytics picks index 0 for completion and index 1 for both kinds of
  // error.
  listeners_ = {Listener::bind(lifetime_, this, &SimpleAnalysis::onReply),
                Listener::bind(lifetime_, this, &SimpleAnalysis::onError)};
}

SimpleAnalysis::~SimpleAnalysis() {
  // The loader keeps itself alive while it loads: a report in flight ends unheard.
  loader_->close();
}

const std::string& SimpleAnalysis::APP_ID() { return appId(); }

// With the name "game" and the id "42" this gives "com.tavo.game42" or "com.quilogame42". A
// different result would make a known device start a fresh record.
std::string SimpleAnalysis::recordName(const std::string& id, const std::string& name) {
  // No "." after "com.quilo": the records of other devices have always been named so.
  const char* prefix =
      shell::settings::SystemUtil::language() == "zh-cn" ? "com.tavo." : "com.quilo";
  return prefix + name + id;
}

void SimpleAnalysis::setAnalytics(const std::string& id, const std::string& name) {
  // Set before storage is touched, so APP_ID() answers even when the record cannot be opened.
  appId() = id;
  variables_.set("appID", id);
  try {
    record_ = runtime::system::SharedObject::getLocal(recordName(id, name));
    // The presence of "newUser", not its value, marks an existing record. The first launch stores
    // 1 and 1; a second one, with the first still unacknowledged, stores 2 and 2 and turns
    // "newUser" false.
    if (!record_->hasField("newUser")) {
      record_->setField("cachePlayTimes", 1);
      record_->setField("newUser", true);
      record_->setField("playTimes", 1);
    } else {
      record_->setField("cachePlayTimes", oneMore(record_->field("cachePlayTimes")));
      record_->setField("newUser", false);
      record_->setField("playTimes", oneMore(record_->field("playTimes")));
    }
    record_->flush();
  } catch (const std::exception& error) {
    // Without its record the launch cannot be counted, and a report would count wrongly.
    shell::log::debug(std::string("统计发送失败：") + error.what());
    return;
  }
  variables_.set("newUser", record_->field("newUser").truthy() ? "true" : "false");
  variables_.set("cachePlayTimes", std::to_string(record_->field("cachePlayTimes").toInteger()));
  request_.data = variables_;
  loader_->addEventListener(Event::COMPLETE, listeners_[0]);
  loader_->addEventListener(runtime::events::IOErrorEvent::IO_ERROR, listeners_[1]);
  loader_->addEventListener(runtime::events::SecurityErrorEvent::SECURITY_ERROR, listeners_[1]);
  loader_->load(request_);
}

// Turns false during the first launch too, once an acknowledging reply has cleared the field.
bool SimpleAnalysis::newUser() const { return record_ && record_->field("newUser").truthy(); }

std::int64_t SimpleAnalysis::playTimes() const {
  return record_ ? record_->field("playTimes").toInteger() : 0;
}

void SimpleAnalysis::onReply(Event&) {
  std::string reply = loader_->text();
  shell::log::debug("统计发送成功：" + reply);
  double number = 0;
  // Written as a negated comparison so that NaN is refused as well. A reply of "0" or a page of
  // text leaves the record alone, and the next launch reports the larger count.
  if (!resources::StringUtil::readNumber(reply, number) || !(number > 0)) return;
  // "playTimes" is left out because it is the total: with 3 unreported of 7 launches, the next
  // launch stores 1 and 8.
  record_->setField("newUser", false);
  record_->setField("cachePlayTimes", 0);
  try {
    record_->flush();
  } catch (const std::exception& error) {
    shell::log::debug(std::string("统计发送失败：") + error.what());
  }
}

// The cast is unchecked and relies on setAnalytics registering this handler for error events
// alone.
void SimpleAnalysis::onError(Event& event) {
  shell::log::debug("统计发送失败：" + static_cast<runtime::events::ErrorEvent&>(event).text);
}

}  // namespace kit::analytics
