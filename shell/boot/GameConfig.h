#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/Res.h"

namespace shell::boot {

// The boot manifest "res.txt" as a resource kind: once its text has loaded, it requests every
// entry through ResManager (default queue, kind by extension), strictly one after another, and
// raises its own "complete" after the last entry has called back. An entry that never calls
// back (it failed to load) stops the manifest for good.
class GameConfig : public resources::Res {
 public:
  using EntryFailed = std::function<void(const std::string& entry, const std::string& reason)>;

  // No name is this long: a longer line is skipped, and said in a short form.
  static constexpr std::size_t MAX_LINE_BYTES = 4096;

  explicit GameConfig(std::string path);

  int errorCode = 0;
  // Told when an entry fails for good, which stops the manifest.
  EntryFailed onEntryFailed;

  // The entries in file order. Lines end at CR, at LF or at CR LF; a line is trimmed and skipped
  // when empty or when it begins with "#"; other lines are comma-separated names, each trimmed.
  // Empty names (",," or a final ",") stay in the list. A leading byte-order mark is dropped.
  // Lines over MAX_LINE_BYTES are skipped and reported.
  static std::vector<std::string> parseEntries(std::string_view text);

  const std::vector<std::string>& entries() const { return entries_; }

 protected:
  void completeHandler(runtime::events::Event& event) override;

 private:
  void step(std::size_t index);

  std::vector<std::string> entries_;
};

}  // namespace shell::boot
