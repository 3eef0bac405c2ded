/*
 * Turns a text of names into a chain of resource requests. completeHandler parses the loaded text
 * into entries_ and starts step at index 0; each step requests one entry, and that entry's
 * callback hands the next index to callLater. The chain ends when the index reaches the size of
 * the list, and only there is completion raised.
 */
#include "shell/boot/GameConfig.h"

#include <memory>

#include "resources/ResManager.h"
#include "resources/StringUtil.h"
#include "resources/callLater.h"
#include "runtime/system/Diagnostics.h"

namespace shell::boot {

GameConfig::GameConfig(std::string path) : Res(std::move(path)) { dataFormat = DataFormat::TEXT; }

std::vector<std::string> GameConfig::parseEntries(std::string_view text) {
  std::vector<std::string> entries;
  // A byte-order mark would otherwise become part of the first name.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t begin = 0;
  int lineNumber = 0;
  // The <= allows one pass with begin at the very end, which reads an empty line: "a\n" takes a
  // second pass at 2, while "a" stops after the first, with begin at 2 and a size of 1.
  while (begin <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = text.size();
    ++lineNumber;
    const std::string_view raw = text.substr(begin, end - begin);
    // CR LF ends one line, not two.
    const std::size_t next = text.substr(end).starts_with("\r\n") ? end + 2 : end + 1;
    if (raw.size() > MAX_LINE_BYTES) {
      runtime::system::Diagnostics::report(
          "res.txt: line " + std::to_string(lineNumber) + " is " + std::to_string(raw.size()) +
          " bytes long, over " + std::to_string(MAX_LINE_BYTES) +
          "; skipped: " + resources::StringUtil::shortened(raw, 60));
      begin = next;
      continue;
    }
    std::string line = resources::StringUtil::trim(raw);
    if (!line.empty() && line[0] != '#') {
      std::size_t from = 0;
      // Splits on every comma, so "a,,b," gives "a", "", "b" and "".
      while (true) {
        std::size_t comma = line.find(',', from);
        entries.push_back(resources::StringUtil::trim(std::string_view(line).substr(
            from, comma == std::string::npos ? comma : comma - from)));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
    }
    begin = next;
  }
  return entries;
}

void GameConfig::completeHandler(runtime::events::Event& event) {
  takeOverCompletion(event);
  entries_ = parseEntries(text());
  auto self = std::static_pointer_cast<GameConfig>(shared_from_this());
  resources::callLater([self] { self->step(0); });
}

void GameConfig::step(std::size_t index) {
  auto self = std::static_pointer_cast<GameConfig>(shared_from_this());
  // An empty manifest gets here at once, with index 0 and size 0, and still completes.
  if (index == entries_.size()) {
    errorCode = 0;
    raiseComplete();
    return;
  }
  // The strong self keeps the manifest alive for as long as an entry's callback is held.
  auto next = [self, index] { resources::callLater([self, index] { self->step(index + 1); }); };
  // An empty name stands for nothing: it requests nothing, so a stray comma cannot stop the boot.
  if (entries_[index].empty()) {
    next();
    return;
  }
  const std::string& entry = entries_[index];
  const auto handle = resources::ResManager::getResAsync(
      entry, [next](const std::shared_ptr<resources::Res>&) { next(); });
  if (handle) {
    std::weak_ptr<GameConfig> weak = self;
    // The name is copied and the manifest held weakly, so a late failure neither reads a freed
    // string nor keeps the manifest alive.
    handle->onFailure([weak, entry](const std::string& reason) {
      auto config = weak.lock();
      if (config && config->onEntryFailed) config->onEntryFailed(entry, reason);
    });
  }
}

}  // namespace shell::boot
