/*
 * Checks the helpers that need no stage: angles, easing, time texts, random draws, lists, walks
 * over nested values and class lookups. Most tests run a table of inputs with worked results, so a
 * new case is usually one more row. Helpers that may have nothing to give return an optional,
 * which the tests check for being empty or dereference when a value is certain. The random tests
 * check ranges and distinctness, not particular values, so they need no seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game_engine/callback/makeCallBack.h"
#include "game_engine/util/Util.h"
#include "runtime/display/Sprite.h"

namespace game_engine::util {
namespace {

using runtime::value::Value;

TEST(UtilAngles, BetterTargetsAndSteps) {
  // The better target is the same direction shifted by full turns to lie nearest the current
  // angle. From 350 to 10 that is 370, a way of 20 degrees instead of 340 back, and a step of 5
  // gives 355. From 720 to 3 it is 723, and as just 3 degrees remain, the step stops there instead
  // of passing to 725.
  struct Case {
    double current, target, better, stepped;
  };
  // Stepped: by 5 degrees towards the better target.
  for (const Case& c : std::vector<Case>{{350, 10, 370, 355},
                                         {10, 350, -10, 5},
                                         {90, 180, 180, 95},
                                         {-170, 170, -190, -175},
                                         {720, 3, 723, 723},
                                         {0, 0, 0, 0}}) {
    EXPECT_DOUBLE_EQ(Util::findBetterAngleTarget(c.current, c.target), c.better)
        << c.current << " to " << c.target;
    EXPECT_DOUBLE_EQ(Util::incrementAngleToTarget(c.current, c.target, 5), c.stepped)
        << c.current << " to " << c.target;
  }
  EXPECT_EQ(Util::sign(-3), -1);
  EXPECT_EQ(Util::sign(0), 0);
  EXPECT_EQ(Util::sign(2.5), 1);
  // Not a number is neither above nor below 0, so it counts as 0.
  EXPECT_EQ(Util::sign(std::nan("")), 0);
  EXPECT_EQ(Util::clamp(12, 0, 10), 10);
  EXPECT_EQ(Util::clamp(-1, 0, 10), 0);
}

TEST(UtilEasing, FormulasAtTheirPoints) {
  struct Case {
    // The arguments are the time, the start value, the change and the duration. The change is an
    // amount, not the end value: 10 by 20 ends at 30.
    double (*ease)(double, double, double, double);
    double t, expected;
  };
  // From 10 by 20 over 4.
  for (const Case& c :
       std::vector<Case>{{Util::linearEase, 0, 10},
                         {Util::linearEase, 1, 15},
                         {Util::linearEase, 4, 30},
                         {Util::sinEaseIn, 0, 10},
                         {Util::sinEaseIn, 2, 30 - 20 * std::cos(M_PI / 4)},
                         {Util::sinEaseIn, 4, 30},
                         {Util::sinEaseOut, 2, 10 + 20 * std::sin(M_PI / 4)},
                         {Util::sinEaseOut, 4, 30},
                         {Util::sinEaseInOut, 1, 10 - 10 * (std::cos(M_PI / 4) - 1)},
                         {Util::sinEaseInOut, 2, 20},
                         {Util::sinEaseInOut, 4, 30}}) {
    EXPECT_NEAR(c.ease(c.t, 10, 20, 4), c.expected, 1e-9) << "t = " << c.t;
  }
}

TEST(UtilTimes, TextsOfMilliseconds) {
  struct Case {
    double ms;
    const char *first, *second, *third;
  };
  // The three texts are seconds and sixtieths, minutes and seconds, and all three together. 61500
  // ms is 1 minute, 1 second and 500 ms, and 500 ms is 30 sixtieths. Parts are cut, not rounded,
  // so 999 ms gives 59. Minutes have two digits and start again at 100, which turns 6000000 ms
  // into zeros.
  for (const Case& c : std::vector<Case>{{61500, "01:30", "01:01", "01:01:30"},
                                         {0, "00:00", "00:00", "00:00:00"},
                                         {999, "00:59", "00:00", "00:00:59"},
                                         {59999, "59:59", "00:59", "00:59:59"},
                                         {6000000, "00:00", "00:00", "00:00:00"},
                                         {5999999, "59:59", "99:59", "99:59:59"}}) {
    EXPECT_EQ(Util::timeToString(c.ms), c.first) << c.ms;
    EXPECT_EQ(Util::timeToString2(c.ms), c.second) << c.ms;
    EXPECT_EQ(Util::timeToString3(c.ms), c.third) << c.ms;
  }
  // Tabs and line ends go too, also from within the text.
  EXPECT_EQ(Util::stripSpaces(" a b\tc\r\n d "), "abcd");
}

TEST(UtilRandom, StaysInRangeAndDistinct) {
  std::set<std::int64_t> seen;
  // Enough draws that missing one of the four whole numbers is practically impossible, which the
  // size check after the loop relies on.
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t value = Util::randomRangeInt(3, 6);
    ASSERT_GE(value, 3);
    ASSERT_LE(value, 6);
    seen.insert(value);
    const double real = Util::randomRange(-1, 1);
    ASSERT_GE(real, -1);
    // The upper end is excluded for real numbers, whereas the whole-number form includes both
    // ends.
    ASSERT_LT(real, 1);
  }
  EXPECT_EQ(seen.size(), 4u) << "both ends are reached";

  // The rows take a whole range, a part of one, a few from a very wide one, and the sole value of
  // a range of one.
  for (const auto& [low, high, n] : std::vector<std::tuple<int, int, std::size_t>>{
           {0, 9, 10}, {5, 7, 2}, {-1000000, 1000000, 50}, {4, 4, 1}}) {
    const auto drawn = Util::getNDistinctRandomFromIntRange(low, high, n);
    // Stops the test here when there is no result, as the lines below dereference it.
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), n);
    EXPECT_EQ(std::set<std::int64_t>(drawn->begin(), drawn->end()).size(), n);
    for (const std::int64_t value : *drawn) {
      EXPECT_GE(value, low);
      EXPECT_LE(value, high);
    }
  }
  // From 0 to 2 there are three values, so four distinct ones cannot be drawn and the result is
  // empty, not a shorter list.
  EXPECT_FALSE(Util::getNDistinctRandomFromIntRange(0, 2, 4));
  EXPECT_FALSE(Util::getNDistinctRandomFromArray(std::vector<int>{1, 2}, 3));
  EXPECT_FALSE(Util::randomFromArray(std::vector<int>{}));

  // Each draw removes its element, and the loop ends on the empty result from an empty list. The
  // set shows that nothing was lost.
  std::vector<std::string> bag{"a", "b", "c"};
  std::set<std::string> popped;
  while (auto taken = Util::popRandomFromArray(bag)) popped.insert(*taken);
  EXPECT_EQ(popped, (std::set<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(bag.empty());
}

TEST(UtilLists, RangesAndComparisons) {
  EXPECT_EQ(Util::getRangeInt(2, 5), (std::vector<std::int64_t>{2, 3, 4, 5}));
  EXPECT_TRUE(Util::getRangeInt(5, 2).empty());
  EXPECT_EQ(*Util::getEquidistantValues(0, 1, 3), (std::vector<double>{0, 0.5, 1}));
  // One value gives the start alone. Asking for none gives a list that is present but empty, while
  // a start above the end gives no list at all.
  EXPECT_EQ(*Util::getEquidistantValues(2, 9, 1), std::vector<double>{2});
  EXPECT_TRUE(Util::getEquidistantValues(2, 9, 0)->empty());
  EXPECT_FALSE(Util::getEquidistantValues(3, 1, 2));
  // The last value is exactly b, whatever the rounding of the steps.
  EXPECT_EQ(Util::getEquidistantValues(0.1, 0.7, 7)->back(), 0.7);

  const std::vector<int> a{3, 1, 2}, b{2, 3, 1};
  // The order does not matter, but the length and each element do.
  EXPECT_TRUE(Util::compareArrays(a, b));
  EXPECT_EQ(a, (std::vector<int>{3, 1, 2})) << "the caller's list is not sorted";
  EXPECT_FALSE(Util::compareArrays(a, std::vector<int>{1, 2}));
  EXPECT_FALSE(Util::compareArrays(a, std::vector<int>{1, 2, 4}));
  // Numerically, not as texts: 10 after 9.
  EXPECT_TRUE(Util::compareArrays(std::vector<Value>{10, 9, "8"}, std::vector<Value>{"8", 9, 10}));

  EXPECT_TRUE(Util::isEmpty(Value()));
  EXPECT_TRUE(Util::isEmpty(""));
  EXPECT_TRUE(Util::isEmpty(Value::list()));
  EXPECT_TRUE(Util::isEmpty(5)) << "a number has no length";
  EXPECT_FALSE(Util::isEmpty("x"));
  EXPECT_FALSE(Util::isEmpty(Value::list({1})));
  // None gives -1 rather than a length, and a map gives its number of entries.
  EXPECT_EQ(Util::getObjectColLength(Value()), -1);
  EXPECT_EQ(Util::getObjectColLength(Value::map({{"a", 1}, {"b", 2}})), 2);
  EXPECT_EQ(*Util::lastElemArray(std::vector<int>{1, 2}), 2);
  EXPECT_FALSE(Util::lastElemArray(std::vector<int>{}));
  Value::Map target{{"a", 1}};
  // Changes the first map in place. A key in both takes the second map's value, so "a" goes from 1
  // to 2.
  Util::mergeObjects(target, {{"a", 2}, {"b", 3}});
  EXPECT_EQ(target, (Value::Map{{"a", 2}, {"b", 3}}));
  EXPECT_TRUE(Util::isPresent(2, std::vector<int>{1, 2}));
}

TEST(UtilApplyFunc, WalksNestedListsInOrder) {
  std::vector<std::string> calls;
  // The first argument is the value that matched and the rest come from the extra value. Joining
  // them with "+" makes each call one text to compare.
  const Value onText = callback::makeCallBack([&](const std::vector<Value>& args) {
    std::string call = args[0].toText();
    for (std::size_t i = 1; i < args.size(); ++i) call += "+" + args[i].toText();
    calls.push_back(call);
  });
  const Value nested =
      Value::list({"a", Value::list({"b", Value::list({"c", 7}), "d"}), true, "e"});
  // Classes and functions are paired by index. Lists are entered at any depth here, while 7 and
  // true match no given class and are passed over.
  Util::applyFunc(nested, {Class::text()}, {onText});
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

  // The extra value: a list long enough gives element i, expanded when it is a list itself;
  // empty, zero, false and none add nothing.
  struct Case {
    Value extra;
    std::string expected;
  };
  const Value onNumber = callback::makeCallBack([&](const std::vector<Value>& args) {
    std::string call = args[0].toText();
    for (std::size_t i = 1; i < args.size(); ++i) call += "+" + args[i].toText();
    calls.push_back(call);
  });
  // 5 is a number, the class at index 1, so a list of two supplies its element 1. That element is
  // the list 1, 2, which is spread into two arguments: "5+1+2".
  for (const Case& c : std::vector<Case>{{Value(), "5"},
                                         {0, "5"},
                                         {"", "5"},
                                         {false, "5"},
                                         {"x", "5+x"},
                                         {Value::list({"t", Value::list({1, 2})}), "5+1+2"},
                                         {Value::list({"only"}), "5+only"}}) {
    // Both functions write to the same list, so it must be emptied before each row.
    calls.clear();
    Util::applyFunc(5, {Class::text(), Class::number()}, {onText, onNumber}, c.extra);
    EXPECT_EQ(calls, std::vector<std::string>{c.expected}) << c.extra.toText();
  }
  // A class without its function: nothing, and no walk into a non-list.
  calls.clear();
  Util::applyFunc(5, {Class::text(), Class::number()}, {onText});
  EXPECT_TRUE(calls.empty());
}

TEST(UtilTypes, ClassesOfObjectsAndValues) {
  auto sprite = std::make_shared<runtime::display::Sprite>();
  const Class sprites = Class::of<runtime::display::Sprite>();
  // Gives the index of the class that fits, or -1 for none. A base class fits as well, as the
  // check against the object class shows.
  EXPECT_EQ(Util::checkType(Value(sprite), {Class::text(), sprites}), 1);
  EXPECT_EQ(Util::checkType(Value(sprite), {Class::object()}), 0);
  EXPECT_EQ(Util::checkType(3, {Class::text()}), -1);
  EXPECT_EQ(Util::getClass(Value(sprite)).name(), "runtime::display::Sprite");
  EXPECT_TRUE(Util::sameInstance(Value(sprite)).as<runtime::display::Sprite>());
  // Despite the name, the result is a new object of the same class, not the one passed in.
  EXPECT_NE(Util::sameInstance(Value(sprite)).as<runtime::display::Sprite>(), sprite);
  EXPECT_TRUE(
      Util::creatObjectByClassName("runtime::display::Sprite").as<runtime::display::Sprite>());
  // An unknown name gives none instead of failing.
  EXPECT_TRUE(Util::creatObjectByClassName("NoSuchClass").isNone());
  EXPECT_EQ(Util::getClass("text").name(), "String");
  // Settled when the test is compiled. The first class is the one that extends the second, and the
  // last check shows that the reverse does not hold.
  static_assert(
      Util::testClassExtendsClass<runtime::display::Sprite, runtime::display::DisplayObject>());
  static_assert(Util::testClassExtendsClass<runtime::display::Sprite, runtime::value::Object>());
  static_assert(
      !Util::testClassExtendsClass<runtime::display::DisplayObject, runtime::display::Sprite>());
}

}  // namespace
}  // namespace game_engine::util
