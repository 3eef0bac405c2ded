/*
 * Checks the rules for adding, calling, filtering and removing callbacks, first on a single list
 * and then on the manager that keeps one such list for each named type. The callbacks mostly
 * append to a log that the test compares afterwards, which shows the order and the number of runs
 * together. The value a callback returns is fixed when it is made, because the result of a call is
 * worked out from those values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_engine/callback/CallBackArray.h"
#include "game_engine/callback/CallBackManager.h"
#include "game_engine/callback/makeCallBack.h"

namespace game_engine::callback {
namespace {

using runtime::value::Value;

// A callback that records its name and the arguments' texts, and returns the given value.
Value named(std::vector<std::string>& log, std::string name, Value returned = {}) {
  // The log is held by reference and must outlive the callback; name and value are copied. Called
  // with 1 and "x", the callback named "b" logs "b:1:x". A default Value stands for returning
  // nothing.
  return makeCallBack([&log, name, returned](const std::vector<Value>& args) {
    std::string entry = name;
    for (const Value& arg : args) entry += ":" + arg.toText();
    log.push_back(entry);
    return returned;
  });
}

TEST(CallBackArray, AddChecksOnlyTheFirstRegistrationsInfo) {
  std::vector<std::string> log;
  const Value f = named(log, "f");
  CallBackArray same;
  same.add(f);
  same.add(f);
  EXPECT_EQ(same.size(), 1u);
  CallBackArray infos;
  // The first registration of f carries 5, and new ones are compared with that alone. So 7 is
  // taken twice, giving three entries, while another 5 is refused.
  infos.add(f, 5);
  infos.add(f, 7);
  infos.add(f, 7);
  EXPECT_EQ(infos.size(), 3u);
  infos.add(f, 5);
  EXPECT_EQ(infos.size(), 3u);
}

TEST(CallBackArray, AddTakesNestedListsInOrder) {
  std::vector<std::string> log;
  const Value a = named(log, "a"), b = named(log, "b"), c = named(log, "c");
  CallBackArray callbacks;
  // Nested lists are flattened depth first, and the text at the end is skipped without upsetting
  // the rest. None of the callbacks returns a value, so the call gives true.
  callbacks.add(Value::list({a, Value::list({b, Value::list({c})}), "not a function"}));
  EXPECT_TRUE(callbacks.call({1, "x"}));
  EXPECT_EQ(log, (std::vector<std::string>{"a:1:x", "b:1:x", "c:1:x"}));
}

TEST(CallBackArray, ResultCountsOnlyValuesReturned) {
  struct Case {
    std::vector<Value> returns;
    bool expected;
  };
  // A missing value is left out of the result, and without any value the result is true. 0, the
  // empty text and NaN count as false, and one false decides the whole.
  const std::vector<Case> cases = {{{true, Value(), false}, false},
                                   {{true, Value()}, true},
                                   {{}, true},
                                   {{0}, false},
                                   {{""}, false},
                                   {{std::nan("")}, false},
                                   {{"yes", 2}, true}};
  for (const Case& test : cases) {
    std::vector<std::string> log;
    CallBackArray callbacks;
    for (std::size_t i = 0; i < test.returns.size(); ++i) {
      // Each pass makes a new function, so no callback is dropped as a duplicate of an earlier
      // one.
      callbacks.add(named(log, std::to_string(i), test.returns[i]));
    }
    EXPECT_EQ(callbacks.call(), test.expected) << test.returns.size() << " callbacks";
    EXPECT_EQ(log.size(), test.returns.size()) << "every callback runs";
  }
}

TEST(CallBackArray, FilterPicksByInfo) {
  std::vector<std::string> log;
  CallBackArray callbacks;
  callbacks.add(named(log, "two"), 2);
  callbacks.add(named(log, "three"), 3);
  callbacks.add(named(log, "none"));
  const CallBackArray::Filter equal = [](const Value& registered, const Value& info) {
    return registered == info;
  };
  // Info 2 and the missing info both differ from 3, so one of the three callbacks runs.
  callbacks.callWithInfo(3, equal);
  EXPECT_EQ(log, std::vector<std::string>{"three"});
  log.clear();
  // Without info or without filter every registration runs.
  callbacks.callWithInfo(Value(), equal);
  callbacks.callWithInfo(3, nullptr);
  // Two calls of three registrations each.
  EXPECT_EQ(log.size(), 6u);
}

TEST(CallBackArray, LockedFunctionsSurviveRemovalButNotAClear) {
  std::vector<std::string> log;
  const Value kept = named(log, "kept"), gone = named(log, "gone");
  CallBackArray callbacks;
  callbacks.add(kept, Value(), true);
  callbacks.add(gone);
  // Accepted as a second registration of the same function, because its info differs from that of
  // the first, which has none.
  callbacks.add(gone, 1);
  EXPECT_TRUE(callbacks.hasLock());
  callbacks.remove(Value::list({kept, gone}));
  callbacks.call();
  // The first registration of gone went, its second stays.
  EXPECT_EQ(log, (std::vector<std::string>{"kept", "gone"}));
  // Without an argument the list is emptied, and the lock does not hold the function back.
  callbacks.remove();
  EXPECT_TRUE(callbacks.empty());
  EXPECT_FALSE(callbacks.hasLock());
}

TEST(CallBackArray, CallbacksAddedDuringACallRunInIt) {
  std::vector<std::string> log;
  CallBackArray callbacks;
  const Value late = named(log, "late");
  callbacks.add(makeCallBack([&] {
    log.push_back("first");
    // The list grows while it is being run. A call that settled its length at the start would miss
    // the late callback.
    callbacks.add(late);
  }));
  callbacks.call();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(CallBackManager, UnknownTypesAreIgnoredAndCallTrue) {
  std::vector<std::string> log;
  CallBackManager manager({"click"});
  // This callback would return false, so the true result below shows that it was not taken up.
  manager.addCB("hover", named(log, "h", false));
  EXPECT_FALSE(manager.hasType("hover"));
  EXPECT_TRUE(manager.call("hover"));
  EXPECT_TRUE(manager.callWithInfo("hover", 1, nullptr));
  manager.addCB("click", named(log, "c", false));
  EXPECT_FALSE(manager.call("click", {"btn"}));
  EXPECT_EQ(log, std::vector<std::string>{"c:btn"});
}

TEST(CallBackManager, ClearingATypeKeepsItKnownAndLocksBlockIt) {
  std::vector<std::string> log;
  CallBackManager manager({"done"});
  manager.addCB("done", named(log, "a"));
  manager.removeCB("done");
  manager.addCB("done", named(log, "b"));
  manager.call("done");
  EXPECT_EQ(log, std::vector<std::string>{"b"});
  manager.addCB("done", named(log, "locked"), Value(), true);
  // One locked entry blocks the clearing of the whole type, so "b" stays as well and the size is
  // 2. This differs from CallBackArray::remove(), which clears locked entries too.
  manager.removeCB("done");
  EXPECT_EQ(manager.array("done")->size(), 2u);
  // Adding a type that exists keeps its list.
  manager.addTypes({"done", "info"});
  EXPECT_EQ(manager.array("done")->size(), 2u);
  EXPECT_TRUE(manager.hasType("info"));
}

TEST(CallBackManager, InfoAndFilterCountOnlyWithAnInfo) {
  std::vector<std::string> log;
  CallBackManager manager({"delay"});
  manager.addCB("delay", named(log, "at0"), 0);
  manager.addCB("delay", named(log, "at1"), 1);
  const CallBackArray::Filter equal = [](const Value& registered, const Value& info) {
    return registered == info;
  };
  manager.callWithInfo("delay", 1, equal);
  // An empty info switches the filter off, so both run in the order they were added. Together with
  // the filtered call before it, the log holds three entries.
  manager.callWithInfo("delay", Value(), equal);
  EXPECT_EQ(log, (std::vector<std::string>{"at1", "at0", "at1"}));
}

}  // namespace
}  // namespace game_engine::callback
