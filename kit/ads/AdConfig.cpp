/*
 * Builds the request for the ad configuration and turns the reply's bytes into a JSON value. The
 * constructor hands the finished URL to the base class, and completeHandler runs when the load
 * ends. It fills json before the completion is raised, so listeners can read it right away.
 */
#include "kit/ads/AdConfig.h"

#include "resources/ResManager.h"
#include "resources/StringUtil.h"
#include "runtime/net/UrlEncoding.h"
#include "runtime/system/ApplicationDescriptor.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/system/RuntimeFacts.h"
#include "runtime/value/Json.h"
#include "runtime/value/ValueJson.h"
#include "shell/log/debug.h"
#include "shell/settings/GameInfo.h"
#include "shell/settings/SystemUtil.h"

namespace kit::ads {

using runtime::net::UrlEncoding;
using runtime::system::RuntimeFacts;

std::string AdConfig::apiCN;
std::string AdConfig::apiEN;

std::string AdConfig::requestUrl(const std::string& id) {
  // The template is read when the handle is constructed, so apiCN and apiEN must be set before
  // that. A configured template has to number its placeholders like PATH.
  const std::string& configured = shell::settings::SystemUtil::isCN() ? apiCN : apiEN;
  const std::string pattern =
      configured.empty() ? shell::settings::GameInfo::host().publisherBase + PATH : configured;
  return resources::StringUtil::substitute(
      pattern, {UrlEncoding::encodeComponent(id), UrlEncoding::encodeComponent(RuntimeFacts::os()),
                UrlEncoding::encodeComponent(RuntimeFacts::language()),
                UrlEncoding::encodeComponent(
                    runtime::system::ApplicationDescriptor::currentVersionNumber())});
}

// The handle's cache key and URL are the request itself.
AdConfig::AdConfig(const std::string& name) : Res(requestUrl(name)) {}

void AdConfig::completeHandler(runtime::events::Event& event) {
  takeOverCompletion(event);
  if (!data || data->length() == 0) return;
  std::string text = data->toBytesString();
  dataFormat = DataFormat::TEXT;
  try {
    json = runtime::value::ValueJson::fromJson(runtime::value::Json::parse(text));
  } catch (const std::exception& error) {
    shell::log::debug("[AdConfig] reply is not JSON:", std::string(error.what()));
    return;
  }
  data = runtime::value::ByteArray(std::string_view(text));
  // The timer holds the handle weakly: if its owners let go during the delay, no completion is
  // raised.
  std::weak_ptr<AdConfig> weak = std::static_pointer_cast<AdConfig>(shared_from_this());
  runtime::system::FrameLoop::current().timers().setTimeout(COMPLETE_DELAY_MS, [weak] {
    if (auto self = weak.lock()) {
      // The state changes first, so that listeners called by raiseComplete already find it loaded.
      self->state = resources::ResState::LoadComplete;
      self->raiseComplete();
    }
  });
}

}  // namespace kit::ads
