/*
 * Exercises the static store that keeps a list of values under a record id and a key. Ids come
 * from registration, and storing appends, reading picks by index, and clearing works on one
 * element, one key or the whole record. The tests clear their records at the end, since static
 * state can outlast a test.
 */
#include <gtest/gtest.h>

#include <set>

#include "game_engine/core/Memory.h"

namespace game_engine::core {
namespace {

using runtime::value::Value;

TEST(Memory, IdsAreTwentyOfTheSixtyThreeCharactersAndNeverInUse) {
  std::set<std::string> ids;
  for (int i = 0; i < 500; ++i) {
    // The ids stay registered until the loop is over, so the last one is checked against 499
    // others in use.
    const std::string id = Memory::registerId();
    ASSERT_EQ(id.size(), Memory::ID_SIZE);
    ASSERT_EQ(id.find_first_not_of(Memory::ID_CHARACTERS), std::string::npos) << id;
    ASSERT_TRUE(ids.insert(id).second) << "an id in use: " << id;
    ASSERT_TRUE(Memory::has(id));
  }
  for (const std::string& id : ids) Memory::clear(id);
}

TEST(Memory, StoreGetAndClearByElementKeyAndRecord) {
  const std::string id = Memory::registerId();
  Memory::storeValue(id, "hits", 1);
  Memory::storeValue(id, "hits", "two");
  EXPECT_EQ(Memory::storeValue(id, "hits", 3.5).size(), 3u);
  EXPECT_EQ(Memory::getValue(id, "hits"), Value(3.5));
  EXPECT_EQ(Memory::getValue(id, "hits", -5), Value(3.5)) << "a negative index is the last";
  EXPECT_EQ(Memory::getValue(id, "hits", 1), Value("two"));
  EXPECT_TRUE(Memory::getValue(id, "hits", 3).isNone());
  EXPECT_TRUE(Memory::getValue(id, "misses").isNone());
  EXPECT_TRUE(Memory::getValue("no such id", "hits").isNone());

  // Removal closes the gap: {1, "two", 3.5} becomes {"two", 3.5}. Index 7 lies past the end and
  // changes nothing.
  Memory::clear(id, "hits", 0);
  EXPECT_EQ(*Memory::getArray(id, "hits"), (Memory::Values{"two", 3.5}));
  Memory::clear(id, "hits", 7);
  EXPECT_EQ(Memory::getArray(id, "hits")->size(), 2u);
  // The last argument makes the new value replace the list instead of joining it.
  EXPECT_EQ(Memory::storeValue(id, "hits", "fresh", true), Memory::Values{"fresh"});
  Memory::storeValue(id, "other", true);
  Memory::clear(id, "hits");
  EXPECT_EQ(Memory::getArray(id, "hits"), nullptr);
  EXPECT_NE(Memory::getArray(id, "other"), nullptr);
  Memory::clear(id);
  EXPECT_FALSE(Memory::has(id));
  // Storing makes a missing record.
  Memory::storeValue(id, "again", 1);
  EXPECT_TRUE(Memory::has(id));
  Memory::clear(id);
}

}  // namespace
}  // namespace game_engine::core
