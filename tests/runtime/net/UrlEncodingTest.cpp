/*
 * Checks how text becomes URL text and back, from single components up to whole requests.
 * UrlEncoding escapes components and tidies complete URLs, URLVariables builds and parses field
 * lists on the same escaping rules, and URLRequest puts those fields into the query for GET or the
 * body for POST. The cases are mostly pairs of input and exact output.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/net/URLRequest.h"
#include "runtime/net/URLVariables.h"
#include "runtime/net/UrlEncoding.h"

namespace runtime::net {
namespace {

TEST(UrlEncodingTest, ComponentsRoundTripThroughTheirEscapedForm) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  const Case cases[] = {
      {"abc-._~XYZ019", "abc-._~XYZ019"},
      {"a b", "a%20b"},
      {"a&b=c", "a%26b%3Dc"},
      {"100%", "100%25"},
      {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
      {"+/?#", "%2B%2F%3F%23"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlEncoding::encodeComponent(c.text), c.encoded) << c.text;
    EXPECT_EQ(UrlEncoding::decodeComponent(c.encoded, true), c.text) << c.encoded;
  }
  // The flag decides whether + means a space, as in form data, or stands for itself.
  EXPECT_EQ(UrlEncoding::decodeComponent("a+b", true), "a b");
  EXPECT_EQ(UrlEncoding::decodeComponent("a+b", false), "a+b");
  EXPECT_EQ(UrlEncoding::decodeComponent("%4a%4A", false), "JJ");
}

TEST(UrlEncodingTest, BrokenEscapesAreRefused) {
  // An escape needs two hex digits after the percent sign. In %%41 the first sign is followed by
  // another one, so the valid %41 behind it does not help.
  for (const char* broken : {"%", "%4", "%G1", "a%2", "%%41"}) {
    EXPECT_THROW(UrlEncoding::decodeComponent(broken, true), std::invalid_argument) << broken;
  }
}

TEST(UrlEncodingTest, NormalisingKeepsTheUrlsStructureAndEncodesTheRest) {
  struct Case {
    const char* url;
    const char* wire;
  };
  // A valid escape such as %20 stays, so nothing is encoded twice, while a percent sign that
  // starts no escape becomes %25: %zz turns into %25zz.
  const Case cases[] = {
      {"http://h/a?o=Linux 6.1.0-28-amd64&l=zh-CN", "http://h/a?o=Linux%206.1.0-28-amd64&l=zh-CN"},
      {"http://h/a%20b", "http://h/a%20b"},
      {"http://h/50%", "http://h/50%25"},
      {"http://h/%zz", "http://h/%25zz"},
      {"http://h/caf\xC3\xA9", "http://h/caf%C3%A9"},
      {"http://h/a\"<>\\^`{|}", "http://h/a%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"http://u@h:8/p;x?q=1&r=(2)*,$!'#f", "http://u@h:8/p;x?q=1&r=(2)*,$!'#f"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEncoding::normaliseUrl(c.url), c.wire) << c.url;
}

TEST(URLVariablesTest, SetReplacesDecodeKeepsRepeatsAndToStringEncodes) {
  URLVariables variables;
  variables.set("appID", "id 1&x=2");
  variables.set("newUser", "true");
  // Setting a name again replaces its value but keeps its place, so appID still comes first.
  variables.set("appID", "id\xC3\xA9");
  EXPECT_EQ(variables.toString(), "appID=id%C3%A9&newUser=true");

  // The empty piece between the two & is skipped, and flag counts as a field with an empty value.
  // That leaves four fields: a, b, a and flag.
  URLVariables decoded("a=1&b=x+y%21&&a=2&flag");
  ASSERT_EQ(decoded.fields().size(), 4u);
  EXPECT_EQ(decoded.get("a"), "1");
  EXPECT_EQ(decoded.get("b"), "x y!");
  EXPECT_EQ(decoded.fields()[2].second, "2");
  EXPECT_EQ(decoded.get("flag"), "");
  EXPECT_FALSE(decoded.has("c"));
  // set() changes the first a and removes the repeat, so four fields become three.
  decoded.set("a", "3");
  EXPECT_EQ(decoded.toString(), "a=3&b=x%20y%21&flag=");
  decoded.remove("b");
  EXPECT_EQ(decoded.toString(), "a=3&flag=");

  URLVariables untouched("k=v");
  // The first pair is valid and the second is broken; the old fields must survive whole, without x
  // added.
  EXPECT_THROW(untouched.decode("x=1&y=%4"), std::invalid_argument);
  EXPECT_EQ(untouched.toString(), "k=v");
}

TEST(URLRequestTest, GetDataJoinsTheQueryAndPostDataIsTheBody) {
  URLVariables variables;
  variables.set("k", "a b");
  struct Case {
    const char* url;
    const char* wire;
  };
  // The joining character depends on the URL: ? when there is no query, & after an existing one,
  // and none after a bare ?. A fragment is dropped, as it is not sent to a server.
  const Case cases[] = {
      {"http://h/p", "http://h/p?k=a%20b"},
      {"http://h/p?x=1", "http://h/p?x=1&k=a%20b"},
      {"http://h/p?", "http://h/p?k=a%20b"},
      {"http://h/p#top", "http://h/p?k=a%20b"},
  };
  for (const auto& c : cases) {
    URLRequest request(c.url);
    request.data = variables;
    EXPECT_EQ(request.wireUrl(), c.wire) << c.url;
    EXPECT_EQ(request.wireBody(), "");
  }
  URLRequest post("http://h/p?x=1");
  post.method = URLRequestMethod::POST;
  post.data = variables;
  EXPECT_EQ(post.wireUrl(), "http://h/p?x=1");
  EXPECT_EQ(post.wireBody(), "k=a%20b");
  // Plain text goes out as it is, without the escaping that variables get.
  post.data = std::string("raw text");
  EXPECT_EQ(post.wireBody(), "raw text");
}

}  // namespace
}  // namespace runtime::net
