/*
 * Checks which context ServicesContext::state() resolves to, and how the states in a context are
 * torn down. fresh() makes a new current context and returns its handle; dropping the handle ends
 * that context. The small structs report through the shared teardowns() list or a Counter value,
 * so the list must be cleared before a test reads it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/services/ServicesContext.h"

namespace runtime::services {
namespace {

struct Counter {
  int value = 0;
};

std::vector<std::string>& teardowns() {
  static std::vector<std::string> names;
  return names;
}

struct First {
  ~First() { teardowns().push_back("first"); }
};
struct Second {
  // Made after First and holding on to it: torn down before it.
  First& first = ServicesContext::state<First>();
  ~Second() { teardowns().push_back("second"); }
};
// Reaches a service that was not made yet while it is torn down.
struct LateReacher {
  ~LateReacher() { ServicesContext::state<Counter>().value = 7; }
};

TEST(ServicesContext, AFreshContextShadowsTheOneBeforeUntilItIsGone) {
  ServicesContext::state<Counter>().value = 1;
  {
    auto fresh = ServicesContext::fresh();
    EXPECT_EQ(&ServicesContext::current(), fresh.get());
    EXPECT_EQ(ServicesContext::state<Counter>().value, 0);
    ServicesContext::state<Counter>().value = 2;
    // state() goes through the current context while slot() names its context outright, so equal
    // addresses prove both reach one object.
    EXPECT_EQ(&ServicesContext::state<Counter>(), &fresh->slot<Counter>());
    EXPECT_EQ(ServicesContext::share(), fresh);
  }
  EXPECT_EQ(ServicesContext::state<Counter>().value, 1);
}

TEST(ServicesContext, ContextsEndInAnyOrder) {
  auto outer = ServicesContext::fresh();
  auto inner = ServicesContext::fresh();
  // Written through slot() because inner is already current; state() would change inner's Counter
  // instead.
  outer->slot<Counter>().value = 3;
  outer.reset();
  EXPECT_EQ(&ServicesContext::current(), inner.get());
  EXPECT_EQ(ServicesContext::state<Counter>().value, 0);
}

TEST(ServicesContext, StatesAreTornDownInReverseOfTheirMaking) {
  teardowns().clear();
  {
    auto context = ServicesContext::fresh();
    // Only Second is asked for, yet its member initializer makes First on the way.
    ServicesContext::state<Second>();
  }
  EXPECT_EQ(teardowns(), (std::vector<std::string>{"second", "first"}));
}

TEST(ServicesContext, AStateMadeDuringTeardownIsTornDownWithTheRest) {
  auto outer = ServicesContext::fresh();
  {
    auto context = ServicesContext::fresh();
    ServicesContext::state<LateReacher>();
  }
  // LateReacher wrote 7 while its context was ending; a 0 here means that write did not land in
  // outer.
  EXPECT_EQ(outer->slot<Counter>().value, 0);
}

}  // namespace
}  // namespace runtime::services
