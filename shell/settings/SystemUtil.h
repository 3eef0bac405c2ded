#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shell::settings {

// Facts about the runtime and the device, read once on first use, and the application's
// activation state.
class SystemUtil {
 public:
  SystemUtil() = delete;

  // Reads the facts and follows the application's activation; runs once, every getter calls it.
  static void initialize();

  // The first three characters of the runtime's version text: "LNX", "WIN", "IOS", ...
  static std::string platform();
  // The version text from its fifth character on.
  static std::string version();
  // The runtime's preferred language, lower-cased ("zh-cn", "en", ...).
  static std::string language();
  // Stored lower-cased.
  static void setLanguage(std::string_view language);
  // The China test that selects ad networks, server ids and texts.
  static bool isCN();
  static bool isDesktop();
  // An application object delivers activation notifications.
  static bool isAIR();
  // False between a deactivation and the next activation.
  static bool isApplicationActive();
  // Runs the call now while the app is active, else at the next activation after the calls
  // queued before it.
  static void executeWhenApplicationIsActive(std::function<void()> call);
  // The first run of digits of the version text is at least 15; false before initialize.
  static bool supportsRelaxedTargetClearRequirement();

  // Forgets the facts, the activation state and the waiting calls, as at launch.
  static void reset();
};

}  // namespace shell::settings
