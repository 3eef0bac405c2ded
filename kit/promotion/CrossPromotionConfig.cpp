/*
 * Turns a server reply into a list of promotion entries in steps: completeHandler reads the reply,
 * requests the icon sheet it names, and sheetArrived then builds the entries and announces
 * completion on a later frame. A reply that readReply refuses ends the chain before the current
 * entries are cleared.
 */
#include "kit/promotion/CrossPromotionConfig.h"

#include "resources/ImageRes.h"
#include "resources/ResLoaderNames.h"
#include "resources/ResManager.h"
#include "runtime/system/FrameLoop.h"
#include "runtime/value/Json.h"
#include "shell/log/debug.h"

namespace kit::promotion {

namespace {

constexpr const char* LOG = "[CrossPromotion]";

// Keeps empty items, so "a,,b" gives "a", "" and "b". Even an empty text gives one item, which is
// why readReply may call front() without a test.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Without a further comma the count is far larger than the rest of the text, and substr cuts
    // it to what is left.
    items.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

}  // namespace

CrossPromotionConfig::CrossPromotionConfig(std::string path) : Res(std::move(path)) {
  dataFormat = DataFormat::TEXT;
}

CrossPromotionConfig::~CrossPromotionConfig() = default;

bool CrossPromotionConfig::isWebAddress(const std::string& address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

CrossPromotionConfig::Entry CrossPromotionConfig::createEntry(const std::string&,
                                                              const std::string&) {
  return nullptr;
}

std::optional<CrossPromotionConfig::Reply> CrossPromotionConfig::readReply(
    std::string_view text, const std::string& path) {
  nlohmann::json reply;
  try {
    reply = runtime::value::Json::parse(text);
  } catch (const std::exception& error) {
    shell::log::debug(LOG, path);
    shell::log::debug(LOG, "the reply is not JSON:", std::string(error.what()));
    return std::nullopt;
  }
  shell::log::debug(LOG, path);
  const nlohmann::json* code =
      reply.is_object() && reply.contains("errorCode") ? &reply["errorCode"] : nullptr;
  shell::log::debug(LOG, code ? code->dump() : std::string("undefined"));
  // The code must be a JSON number: 0 and 0.0 pass, the text "0" does not.
  if (!code || !code->is_number() || code->get<double>() != 0) return std::nullopt;
  const auto result = reply.find("result");
  if (result == reply.end() || !result->is_string()) {
    shell::log::debug(LOG, "the result is not a text");
    return std::nullopt;
  }
  std::vector<std::string> links = split(result->get<std::string>());
  // "S,A,B" gives the sheet S and the links A and B; "S" alone gives no links and still counts as
  // a valid reply.
  Reply read{links.front(), {links.begin() + 1, links.end()}};
  // Only a web address is fetched: a server-given name must not reach the app's own files.
  if (!isWebAddress(read.textureURL)) {
    shell::log::debug(LOG, "the icon sheet is not a web address:", read.textureURL);
    return std::nullopt;
  }
  return read;
}

void CrossPromotionConfig::completeHandler(runtime::events::Event& event) {
  takeOverCompletion(event);
  std::optional<Reply> reply = readReply(text(), path);
  if (!reply) return;
  // Emptied before the sheet is requested, so a repeated load does not add its entries to the old
  // ones.
  dataProvider.clear();
  // A weak reference, so the pending sheet request does not keep this handle alive; if it is gone
  // by then, the callback does nothing.
  std::weak_ptr<CrossPromotionConfig> weak =
      std::static_pointer_cast<CrossPromotionConfig>(shared_from_this());
  resources::ResManager::getResAsync(
      reply->textureURL,
      [weak, textureURL = reply->textureURL,
       links = reply->links](const std::shared_ptr<resources::Res>&) {
        if (auto self = weak.lock()) self->sheetArrived(textureURL, links);
      },
      resources::ResLoaderNames::Double,
      [](const std::string& name) { return std::make_shared<resources::ImageRes>(name); });
}

void CrossPromotionConfig::sheetArrived(const std::string& textureURL,
                                        const std::vector<std::string>& links) {
  for (const std::string& link : links) {
    // A null entry, as the base class returns, is skipped, so the list can be shorter than the
    // links.
    if (Entry entry = createEntry(textureURL, link)) dataProvider.push_back(std::move(entry));
  }
  // On the frame after the sheet's, whatever pass of next-frame calls this runs in.
  auto self = std::static_pointer_cast<CrossPromotionConfig>(shared_from_this());
  // The strong reference keeps the handle alive until the call runs. The state is set before the
  // event is raised, so that listeners find the handle already complete.
  runtime::system::FrameLoop::current().timers().callLater([self] {
    self->state = resources::ResState::LoadComplete;
    self->raiseComplete();
  });
}

}  // namespace kit::promotion
