/*
 * Tests the name table behind the bridge on its own: entries are added under a name, then read,
 * called or written by it. A write first looks for an entry with set_ in front of the name and
 * calls it; the host and content copies differ only in what happens without one.
 */
#include <gtest/gtest.h>

#include "shell/host/QXAPI.h"

namespace shell::host {
namespace {

using runtime::value::Value;

TEST(QXAPITest, CallsReadsAndPresenceThroughTheTable) {
  QXAPI api;
  EXPECT_FALSE(api.has("showAD"));
  EXPECT_THROW(api.call("showAD"), std::runtime_error);
  std::vector<Value> seen;
  Value showAD([&](const std::vector<Value>& args) {
    seen = args;
    return Value(7);
  });
  api.addMethod("showAD", showAD);
  EXPECT_TRUE(api.has("showAD"));
  EXPECT_TRUE(api.get("showAD") == showAD);
  EXPECT_EQ(api.call("showAD", {Value("12")}).toInteger(), 7);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].asText(), "12");
  EXPECT_TRUE(api.get("missing").isNone());
  api.addMethod("answer", Value(42));
  // The entry is there but holds a number, and calling it throws just as a missing name does.
  EXPECT_THROW(api.call("answer"), std::runtime_error);
}

TEST(QXAPITest, AliasIsFixedWhenRegistered) {
  QXAPI api;
  int first = 0, second = 0;
  api.addMethod("sdk_manage", Value([&](const std::vector<Value>&) { return Value(++first); }));
  // A text is taken as an alias and resolved at once, so replacing sdk_manage on the next line
  // leaves manage with the first function.
  api.addMethod("manage", Value("sdk_manage"));
  api.addMethod("sdk_manage", Value([&](const std::vector<Value>&) { return Value(++second); }));
  api.call("manage");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST(QXAPITest, WriteRulesOfBothCopies) {
  for (QXAPI::Copy copy : {QXAPI::Copy::HOST, QXAPI::Copy::CONTENT}) {
    QXAPI api(copy);
    std::vector<Value> written;
    api.addMethod("set_joypad", Value([&](const std::vector<Value>& args) {
                    written.push_back(args.at(0));
                    return Value();
                  }));
    api.set("joypad", Value(false));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_FALSE(written[0].truthy());
    // The setter consumed the write, so neither copy stores a value under joypad.
    EXPECT_FALSE(api.has("joypad"));

    if (copy == QXAPI::Copy::HOST) {
      EXPECT_THROW(api.set("level", Value(3)), std::runtime_error);
      EXPECT_FALSE(api.has("level"));
    } else {
      api.set("level", Value(3));
      EXPECT_EQ(api.get("level").toInteger(), 3);
      EXPECT_THROW(api.call("level"), std::runtime_error);
    }
  }
}

}  // namespace
}  // namespace shell::host
