/*
 * Checks that Json::parse limits how deeply containers may nest and reports every rejected text
 * here as JsonError. The helpers build texts of an exact depth, so the tests can probe both sides
 * of the limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/value/Json.h"
#include "runtime/value/JsonError.h"

namespace runtime::value {
namespace {

// A depth of 2 gives "[[]]"; the innermost array is empty but still counts as a level.
std::string nestedArrays(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

// A depth of 2 gives {"k":{"k":1}}, with the number inside the deepest object adding no level.
std::string nestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) {
    text += "{\"k\":";
  }
  text += "1";
  text += std::string(static_cast<std::size_t>(depth), '}');
  return text;
}

TEST(Json, ParsesDocuments) {
  nlohmann::json value = Json::parse(R"({"list":[1,2.5,"三"],"flag":true,"none":null})");
  EXPECT_EQ(value["list"][1], 2.5);
  EXPECT_EQ(value["list"][2], "三");
  EXPECT_TRUE(value["flag"].get<bool>());
}

TEST(Json, NestingLimitIsSixtyFourLevels) {
  EXPECT_NO_THROW(Json::parse(nestedArrays(64)));
  EXPECT_NO_THROW(Json::parse(nestedObjects(64)));
  EXPECT_THROW(Json::parse(nestedArrays(65)), JsonError);
  EXPECT_THROW(Json::parse(nestedObjects(65)), JsonError);
  // Depth counts containers, not the scalars inside the deepest one.
  auto wrapped = [](int depth, const std::string& inner) {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
  };
  EXPECT_NO_THROW(Json::parse(wrapped(63, "[1,\"x\",null]")));
  // 62 arrays, the inner array and its object make 64 levels; arrays and objects share one count.
  // With 63 around them the object is level 65.
  EXPECT_NO_THROW(Json::parse(wrapped(62, "[1,{\"a\":2}]")));
  EXPECT_THROW(Json::parse(wrapped(63, "[1,{\"a\":2}]")), JsonError);
}

TEST(Json, DeepInputFailsWithoutExhaustingTheStack) {
  EXPECT_THROW(Json::parse(nestedArrays(100000)), JsonError);
  // These brackets are never closed, so the limit has to act on the way down.
  EXPECT_THROW(Json::parse(std::string(100000, '[')), JsonError);
  EXPECT_THROW(Json::parse(nestedObjects(100000)), JsonError);
}

TEST(Json, TheLimitIsASetting) {
  EXPECT_NO_THROW(Json::parse(nestedArrays(2), 2));
  // The second argument replaces the default of 64, downwards as well as upwards.
  EXPECT_THROW(Json::parse(nestedArrays(3), 2), JsonError);
  EXPECT_NO_THROW(Json::parse(nestedArrays(200), 200));
}

TEST(Json, MalformedTextIsAJsonError) {
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul", "\"unterminated"}) {
    EXPECT_THROW(Json::parse(bad), JsonError) << bad;
  }
}

}  // namespace
}  // namespace runtime::value
