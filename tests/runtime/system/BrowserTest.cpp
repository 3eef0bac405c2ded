/*
 * Checks which addresses the browser helper accepts and what it notes about each request. The
 * fixture turns recording on before each test, and the tests then compare return values with the
 * recorded requests.
 */
#include <gtest/gtest.h>

#include "runtime/system/Browser.h"

namespace runtime::system {
namespace {

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override { Browser::setRecording(true); }
  void TearDown() override {
    // The recorded requests are static state shared by all tests; left in place, they would upset
    // the next test's counts.
    Browser::clearRequests();
    Browser::setRecording(false);
  }
};

TEST_F(BrowserTest, OnlyWebAddressesAreOpened) {
  const std::pair<const char*, bool> cases[] = {
      {"http://example.com/games?id=1&c=2", true},
      {"https://example.com", true},
      {"HTTPS://Example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=com.example", false},
      {"ftp://example.com", false},
      {"http://", false},
      {"http:///path", false},
      {"httpx://example.com", false},
      {"http://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"-h", false},
      {"", false},
  };
  for (auto [url, accepted] : cases) {
    EXPECT_EQ(Browser::openUrl(url), accepted) << url;
  }
  // Refused addresses are recorded too, so the list matches the table index for index; entry 3 is
  // the file: address.
  ASSERT_EQ(Browser::requests().size(), std::size(cases));
  EXPECT_EQ(Browser::requests()[0],
            (Browser::Request{Browser::Kind::WEB, "http://example.com/games?id=1&c=2", true}));
  EXPECT_FALSE(Browser::requests()[3].accepted);
}

TEST_F(BrowserTest, StorePagesAreUnsupportedAndDoNothing) {
  EXPECT_FALSE(Browser::supportsStorePage());
  Browser::openStorePage("123456789");
  ASSERT_EQ(Browser::requests().size(), 1u);
  EXPECT_EQ(Browser::requests()[0], (Browser::Request{Browser::Kind::STORE, "123456789", false}));
}

}  // namespace
}  // namespace runtime::system
