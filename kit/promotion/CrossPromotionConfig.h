#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/Res.h"

namespace runtime::display {
class DisplayObject;
}

namespace kit::promotion {

// The cross-promotion list of the publisher's server: {"errorCode": 0, "result": "SHEET,LINK,..."}.
// The handle takes its load's completion over, loads the icon sheet the reply names, makes one
// entry per link and completes a frame later. Any other reply, a sheet address that is not an
// absolute http or https URL, or a sheet that does not load: the handle never completes.
class CrossPromotionConfig : public resources::Res {
 public:
  using Entry = std::shared_ptr<runtime::display::DisplayObject>;

  explicit CrossPromotionConfig(std::string path);
  ~CrossPromotionConfig() override;

  // One entry per link, in link order; empty until the sheet has arrived.
  std::vector<Entry> dataProvider;

  static bool isWebAddress(const std::string& address);

  // What a reply names: the icon sheet's address and the links, in order.
  struct Reply {
    std::string textureURL;
    std::vector<std::string> links;
  };
  // The reply read as above; nothing for any other reply, with the reason on the debug console
  // under the request's path.
  static std::optional<Reply> readReply(std::string_view text, const std::string& path);

 protected:
  void completeHandler(runtime::events::Event& event) override;
  // One entry for a link; none here, subclasses make theirs.
  virtual Entry createEntry(const std::string& textureURL, const std::string& link);

 private:
  void sheetArrived(const std::string& textureURL, const std::vector<std::string>& links);
};

}  // namespace kit::promotion
