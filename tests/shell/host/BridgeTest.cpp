/*
 * Exercises the bridge object that host and content share, reached through KitGlobals::qxapi().
 * SDKAPI::setup fills it with methods and with settings that act on the kit, while KitGlobals
 * defines global functions beside it. The order of definition matters: names the host has defined
 * stay when the content defines its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "kit/ads/AdManager.h"
#include "kit/services/VirtualCrossController.h"
#include "resources/Console.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/services/ServicesContext.h"
#include "shell/host/KitGlobals.h"
#include "shell/host/SDKAPI.h"

namespace shell::host {
namespace {

using runtime::value::Value;

// Collects console lines, because some calls are told apart only by what they write. The sink
// captures the fixture and is removed in TearDown.
class BridgeTest : public ::testing::Test {
 protected:
  // Every service as at launch, for this test alone.
  std::shared_ptr<runtime::services::ServicesContext> serviceContext =
      runtime::services::ServicesContext::fresh();

  void SetUp() override {
    resources::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
  }
  void TearDown() override { resources::Console::setSink(nullptr); }
  std::vector<std::string> console;
};

TEST_F(BridgeTest, SetupFillsTheTable) {
  EXPECT_FALSE(KitGlobals::qxapi()->has("showAD"));
  SDKAPI::setup();
  auto api = KitGlobals::qxapi();
  for (const char* name :
       {"set_useVideoAD", "showAD", "promote", "sdk_manage", "saveToLocal", "set_joypad"}) {
    EXPECT_TRUE(api->get(name).isFunction()) << name;
  }
  // Two names for one function value, so a call by either name runs the same code.
  EXPECT_TRUE(api->get("manage") == api->get("sdk_manage"));

  // Writing this setting reaches AdManager at once instead of only being stored in the table.
  api->set("useVideoAD", Value(false));
  EXPECT_FALSE(kit::ads::AdManager::useVideo());
  api->set("useVideoAD", Value(true));
  EXPECT_TRUE(kit::ads::AdManager::useVideo());

  // Before a joypad exists, writing joypad sets the wish its first placement applies.
  api->set("joypad", Value(false));
  EXPECT_FALSE(kit::services::VirtualCrossController::defaultEnabled());
  api->set("joypad", Value(true));
  EXPECT_TRUE(kit::services::VirtualCrossController::defaultEnabled());
  // After setup a write to a name the bridge does not know throws.
  EXPECT_THROW(api->set("level", Value(1)), std::runtime_error);
  // Services of other parts fail to the caller until they are there.
  EXPECT_THROW(api->call("sdk_manage", {Value()}), std::runtime_error);
}

TEST_F(BridgeTest, HostDefinitionsStayInEffect) {
  KitGlobals::defineHostNames();
  // Kept so that the value after defineContentNames can be compared with it: an equal value means
  // the host's function was not replaced.
  const Value hostShowAD = KitGlobals::get("showAD");
  KitGlobals::defineContentNames();
  EXPECT_TRUE(KitGlobals::get("showAD") == hostShowAD);
  EXPECT_EQ(KitGlobals::qxapi()->copy(), QXAPI::Copy::HOST);

  // The content's copies alone forward to the bridge, whose writes then store values.
  serviceContext.reset();
  serviceContext = runtime::services::ServicesContext::fresh();
  KitGlobals::defineContentNames();
  auto api = KitGlobals::qxapi();
  EXPECT_EQ(api->copy(), QXAPI::Copy::CONTENT);
  std::vector<std::string> calls;
  api->addMethod("showAD", Value([&](const std::vector<Value>& args) {
                   calls.push_back("showAD:" + args.at(0).toText());
                   return Value();
                 }));
  api->addMethod("manage", Value([&](const std::vector<Value>& args) {
                   calls.push_back("manage:" + args.at(1).toText());
                   return Value();
                 }));
  KitGlobals::call("showAD", {Value("5")});
  // Called with one argument, yet the bridge's manage receives "promotion" as a second one;
  // without it args.at(1) would throw.
  KitGlobals::call("sdk_manage", {Value()});
  EXPECT_EQ(calls, (std::vector<std::string>{"showAD:5", "manage:promotion"}));
}

TEST_F(BridgeTest, ManagedObjectsGetOneClickHandler) {
  SDKAPI::setup();
  std::set<const void*> managed;
  // Answers true the first time an object is seen and false after that, since insert reports
  // whether the address was new. That answer decides whether a click handler is added.
  SDKAPI::services().manage = [&](const Value& object) {
    return managed.insert(object.asObject().get()).second;
  };
  SDKAPI::services().displayPath = [](const Value&) { return std::string("stage.root.gift"); };
  int promotions = 0;
  // Replaces the method after setup, so the count shows that a click reaches whatever promote is
  // in the table.
  KitGlobals::qxapi()->addMethod("promote", Value([&](const std::vector<Value>&) {
                                   ++promotions;
                                   return Value();
                                 }));
  auto gift = std::make_shared<runtime::display::Sprite>();
  gift->setName("gift");
  KitGlobals::qxapi()->call("sdk_manage", {Value(gift)});
  // Managing the same object again under the other name writes a second line but adds no second
  // handler. The first call gave no kind, and its line still says promotion.
  KitGlobals::qxapi()->call("manage", {Value(gift), Value("promotion")});
  EXPECT_EQ(console, (std::vector<std::string>{"sdk_manage(stage.root.gift,promotion)",
                                               "sdk_manage(stage.root.gift,promotion)"}));
  gift->dispatchEvent(runtime::events::MouseEvent(runtime::events::MouseEvent::CLICK));
  // Two manage calls and one click make one promotion, not two.
  EXPECT_EQ(promotions, 1);
  EXPECT_EQ(console.back(), "managed obj(gift, clicked:type:promotion)");

  // The host's global writes no lines.
  console.clear();
  KitGlobals::call("sdk_manage", {Value(std::make_shared<runtime::display::Sprite>())});
  EXPECT_TRUE(console.empty());
}

}  // namespace
}  // namespace shell::host
