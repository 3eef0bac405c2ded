#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/Value.h"

namespace game_engine::core {

// Values kept per object under a random id: each id's record maps a key to a list of values.
class Memory {
 public:
  using Value = runtime::value::Value;
  using Values = std::vector<Value>;

  static constexpr std::size_t ID_SIZE = 20;
  static constexpr std::string_view ID_CHARACTERS =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";

  Memory() = delete;

  // register: a new id, not in use, with an empty record.
  static std::string registerId();

  // Appends the value to the key's list, which is started afresh when missing or on reset; makes
  // the record when missing. Returns the list.
  static const Values& storeValue(const std::string& id, const std::string& key, const Value& value,
                                  bool reset = false);
  // The element at the index of the key's list (a negative index: the last); none when there is
  // no such list or element.
  static Value getValue(const std::string& id, const std::string& key, std::int64_t index = -1);
  // The key's list, or null.
  static const Values* getArray(const std::string& id, const std::string& key);
  // With a key and an index of 0 or more: that element, if it exists. With a key alone: the
  // key's list. With neither: the whole record.
  static void clear(const std::string& id, const std::optional<std::string>& key = std::nullopt,
                    std::int64_t index = -1);

  static bool has(const std::string& id);

 private:
  using Record = std::map<std::string, Values>;
  static std::map<std::string, Record>& records();
};

}  // namespace game_engine::core
