/*
 * Keeps lists of values in one static map, from id to key to list. An owner takes an id from
 * registerId(), appends with storeValue() and reads with getValue() or getArray(). Reads go
 * through find() and so create nothing, and a record stays until clear() erases it.
 */
#include "game_engine/core/Memory.h"

#include "game_engine/util/Util.h"

namespace game_engine::core {

std::map<std::string, Memory::Record>& Memory::records() {
  static std::map<std::string, Record> stored;
  return stored;
}

std::string Memory::registerId() {
  std::string id;
  do {
    id.clear();
    for (std::size_t i = 0; i < ID_SIZE; ++i) {
      id += ID_CHARACTERS[static_cast<std::size_t>(
          util::Util::randomRangeInt(0, static_cast<std::int64_t>(ID_CHARACTERS.size()) - 1))];
    }
  } while (records().contains(id));
  // Reserves the id at once, so that a later draw of the same characters is seen as taken.
  records().emplace(id, Record());
  return id;
}

// The returned reference points into the map: it survives stores under other keys but dangles once
// clear() erases this list or its record.
const Memory::Values& Memory::storeValue(const std::string& id, const std::string& key,
                                         const Value& value, bool reset) {
  Values& list = records()[id][key];
  if (reset) list.clear();
  list.push_back(value);
  return list;
}

Memory::Value Memory::getValue(const std::string& id, const std::string& key, std::int64_t index) {
  const Values* list = getArray(id, key);
  if (!list || list->empty()) return Value();
  if (index < 0) return list->back();
  // With three values stored, index 2 gives the last one and index 3 a default Value.
  return static_cast<std::size_t>(index) < list->size() ? (*list)[static_cast<std::size_t>(index)]
                                                        : Value();
}

const Memory::Values* Memory::getArray(const std::string& id, const std::string& key) {
  const auto record = records().find(id);
  if (record == records().end()) return nullptr;
  const auto list = record->second.find(key);
  return list == record->second.end() ? nullptr : &list->second;
}

void Memory::clear(const std::string& id, const std::optional<std::string>& key,
                   std::int64_t index) {
  const auto record = records().find(id);
  if (record == records().end()) return;
  if (!key) {
    records().erase(record);
    return;
  }
  const auto list = record->second.find(*key);
  if (list == record->second.end()) return;
  if (index < 0) {
    record->second.erase(list);
  } else if (static_cast<std::size_t>(index) < list->second.size()) {
    // Later elements move down by one. A list emptied this way stays under its key, so getArray()
    // still returns it and not null.
    list->second.erase(list->second.begin() + index);
  }
}

bool Memory::has(const std::string& id) { return records().contains(id); }

}  // namespace game_engine::core
