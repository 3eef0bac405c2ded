/*
 * Checks the conversions, equality and sharing rules of Value, which holds none, a boolean, a
 * number, text, a list, a map, a function or an object. Scalars convert leniently through truthy,
 * toText, toNumber and toInteger, whereas the typed accessor asText throws on the wrong type.
 * Lists and maps are held by reference, which affects both copying and comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/value/Value.h"

namespace runtime::value {
namespace {

// The smallest Object: its own toText lets the tests see that Value hands the conversion on to the
// object.
struct Named : Object {
  std::string toText() const override { return "named"; }
};

TEST(Value, TruthinessFollowsEmptyZeroFalseNone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Text is judged by its length, not its number, so "0" is true although it converts to 0. Empty
  // lists and maps are true as well.
  struct Case {
    Value value;
    bool truthy;
  } cases[] = {{Value(), false},
               {Value(false), false},
               {Value(true), true},
               {Value(0), false},
               {Value(0.0), false},
               {Value(nan), false},
               {Value(-1), true},
               {Value(0.5), true},
               {Value(""), false},
               {Value("0"), true},
               {Value::list(), true},
               {Value::map(), true},
               {Value(std::make_shared<Named>()), true}};
  for (const auto& c : cases) EXPECT_EQ(c.value.truthy(), c.truthy) << c.value.toText();
}

TEST(Value, NumbersAsText) {
  // The sign of -0.0 is dropped. Large numbers keep plain digits at 1e20 and switch to an exponent
  // at 1e21; small exponents get no padding, so 1.5e-7 does not become 1.5e-07.
  struct Case {
    double number;
    const char* text;
  } cases[] = {{1, "1"},
               {2.5, "2.5"},
               {-0.0, "0"},
               {0.1, "0.1"},
               {1e20, "100000000000000000000"},
               {1e21, "1e+21"},
               {1.5e-7, "1.5e-7"},
               {-3, "-3"},
               {123456.789, "123456.789"}};
  for (const auto& c : cases) EXPECT_EQ(Value(c.number).toText(), c.text);
  EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).toText(), "NaN");
  EXPECT_EQ(Value(-std::numeric_limits<double>::infinity()).toText(), "-Infinity");
  EXPECT_EQ(Value(42).toText(), "42");
}

TEST(Value, OtherTypesAsText) {
  EXPECT_EQ(Value(true).toText(), "true");
  EXPECT_EQ(Value().toText(), "null");
  // None is "null" on its own but empty text inside a list, hence the two commas in a row.
  EXPECT_EQ(Value::list({1, "a", Value(), 2.5}).toText(), "1,a,,2.5");
  EXPECT_EQ(Value(std::make_shared<Named>()).toText(), "named");
}

TEST(Value, TextToNumber) {
  // Spaces around the number are ignored, so blank text counts as empty and gives 0. Hexadecimal
  // needs at least one digit: "0x" is among the texts below that give NaN.
  struct Case {
    const char* text;
    double number;
  } cases[] = {{"", 0},    {"  ", 0}, {"12", 12},    {" 2.5 ", 2.5},
               {"-4", -4}, {"+4", 4}, {"1e3", 1000}, {"0x1F", 31}};
  for (const auto& c : cases) EXPECT_EQ(Value(c.text).toNumber(), c.number) << c.text;
  for (const char* bad : {"abc", "12px", "0x", "1 2"})
    EXPECT_TRUE(std::isnan(Value(bad).toNumber())) << bad;
  EXPECT_EQ(Value(true).toNumber(), 1);
  EXPECT_EQ(Value().toNumber(), 0);
  EXPECT_TRUE(std::isnan(Value::list().toNumber()));
}

TEST(Value, ToIntegerTruncatesAndClamps) {
  EXPECT_EQ(Value(2.9).toInteger(), 2);
  EXPECT_EQ(Value(-2.9).toInteger(), -2);
  // "abc" converts to NaN, which has no integer value and becomes 0.
  EXPECT_EQ(Value("abc").toInteger(), 0);
  // 1e300 is far outside 64 bits. A plain cast would be undefined behaviour, so the result must
  // stop at the maximum.
  EXPECT_EQ(Value(1e300).toInteger(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Value(std::int64_t{1} << 60).toInteger(), std::int64_t{1} << 60);
}

TEST(Value, ContainersShareByReference) {
  Value list = Value::list({1});
  Value copy = list;
  copy.asList()->push_back(2);
  EXPECT_EQ(list.asList()->size(), 2u);
  EXPECT_TRUE(list == copy);
  // Lists compare by identity: equal contents in a separate list are not enough.
  EXPECT_FALSE(list == Value::list({1, 2}));

  // The temporary Value below shares this map, so the entry written through it is still there
  // after the temporary has gone.
  Value map = Value::map();
  (*Value(map).asMap())["k"] = "v";
  EXPECT_EQ(map.asMap()->at("k").asText(), "v");
}

TEST(Value, EqualityOfScalars) {
  // Integers and doubles compare by numeric value, but a number and a text are unequal even when
  // the text would convert to it.
  EXPECT_TRUE(Value(1) == Value(1.0));
  EXPECT_FALSE(Value(1) == Value("1"));
  EXPECT_TRUE(Value("a") == Value(std::string("a")));
  EXPECT_TRUE(Value("a") == Value(std::string_view("a")));
  EXPECT_FALSE(Value(std::numeric_limits<double>::quiet_NaN()) ==
               Value(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(Value() == Value(nullptr));
}

TEST(Value, FunctionsAndObjects) {
  Value add([](const std::vector<Value>& args) {
    return Value(args.at(0).toNumber() + args.at(1).toNumber());
  });
  EXPECT_TRUE(add.isFunction());
  // The arguments arrive as a vector of Values; the text "2" becomes a number in the function's
  // own toNumber call, not in call().
  EXPECT_EQ(add.call({1, "2"}).toNumber(), 3);
  EXPECT_THROW(Value(1).call(), std::bad_variant_access);

  auto named = std::make_shared<Named>();
  Value object(named);
  EXPECT_EQ(object.as<Named>(), named);
  // as<T>() answers a wrong type with a null pointer, unlike call() and asText(), which throw
  // bad_variant_access.
  EXPECT_EQ(Value(1).as<Named>(), nullptr);
  // A null object pointer collapses to none, so a Value is not left holding an object that isn't
  // there.
  EXPECT_TRUE(Value(std::shared_ptr<Named>()).isNone());
  EXPECT_THROW(Value(1).asText(), std::bad_variant_access);
}

}  // namespace
}  // namespace runtime::value
