/*
 * Pins down how CommandLine turns an argument list into a record of options, using nothing but
 * parse and usage. One test reads a long mixed list and checks the fields it fills, and another
 * covers the optional value of --demo. The other two compare the exact messages of refused
 * arguments and look for words in the usage text. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {
namespace {

// The list mixes "--name value" with "--name=value" on purpose, since both must give the same
// result. Repeated --setting options add up in the order given, and "--setting=joypad_map=ARROW"
// must split at its first "=" into option and value, then at the next into key and text.
TEST(CommandLine, ReadsEveryOption) {
  const auto line = CommandLine::parse({"--headless",
                                        "--script",
                                        "run.txt",
                                        "--out=shots",
                                        "--publisher",
                                        "http://127.0.0.1:8080",
                                        "--language",
                                        "zh-CN",
                                        "--os",
                                        "Android 10",
                                        "--screen",
                                        "1280x720",
                                        "--density=1.5",
                                        "--install-dir",
                                        "/opt/p",
                                        "--storage-dir",
                                        "/tmp/s",
                                        "--debug",
                                        "--ad-unsupported",
                                        "baidu",
                                        "--ad-fail",
                                        "--capture-port",
                                        "52002",
                                        "--setting",
                                        "joypad_enabled=1",
                                        "--setting=joypad_map=ARROW"});
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.script, "run.txt");
  EXPECT_EQ(line.out, "shots");
  EXPECT_EQ(line.publisher, "http://127.0.0.1:8080");
  EXPECT_EQ(line.language, "zh-CN");
  EXPECT_EQ(line.os, "Android 10");
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the comma
  // inside the braces.
  EXPECT_EQ(line.screen, (runtime::system::ScreenSize{1280, 720}));
  EXPECT_EQ(line.density, 1.5);
  EXPECT_EQ(line.installDir, "/opt/p");
  EXPECT_EQ(line.storageDir, "/tmp/s");
  EXPECT_TRUE(line.debug);
  EXPECT_EQ(line.adUnsupported, "baidu");
  EXPECT_TRUE(line.adFail);
  EXPECT_EQ(line.capturePort, 52002);
  EXPECT_EQ(line.settings, (std::vector<std::pair<std::string, std::string>>{
                               {"joypad_enabled", "1"}, {"joypad_map", "ARROW"}}));
  EXPECT_FALSE(line.help);
  // With no arguments the flag is off and the script is unset, so neither depends on an earlier
  // parse.
  const auto plain = CommandLine::parse({});
  EXPECT_FALSE(plain.headless);
  EXPECT_FALSE(plain.script);
  // 8192 is the largest side accepted; the next value up, 8193, is among the refused cases below.
  EXPECT_EQ(CommandLine::parse({"--screen", "8192x8192"}).screen,
            (runtime::system::ScreenSize{8192, 8192}));
}

TEST(CommandLine, DemoTakesEngineAsItsOnlyValue) {
  // An option directly after --demo must be read as an option of its own and not as the demo's
  // value.
  const auto runtimeDemo = CommandLine::parse({"--demo", "--headless"});
  EXPECT_TRUE(runtimeDemo.demo);
  EXPECT_FALSE(runtimeDemo.engineDemo);
  EXPECT_TRUE(runtimeDemo.headless);
  // The trailing --headless shows that parsing goes on correctly after "engine" is taken in either
  // form.
  for (const auto& arguments : {std::vector<std::string>{"--demo", "engine", "--headless"},
                                std::vector<std::string>{"--demo=engine", "--headless"}}) {
    const auto engine = CommandLine::parse(arguments);
    EXPECT_TRUE(engine.demo && engine.engineDemo && engine.headless);
  }
  EXPECT_THROW(CommandLine::parse({"--demo=game"}), std::invalid_argument);
  EXPECT_THROW(CommandLine::parse({"--demo", "game"}), std::invalid_argument);
}

TEST(CommandLine, BadOptionsAreNamed) {
  // Each case pairs arguments with the full message expected, so rewording a message means
  // changing it here too. An option followed by another option counts as lacking its value: "--out
  // --headless" gives the same message as "--out=".
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--window"}, "unknown option '--window'"},
      {{"run.txt"}, "unknown option 'run.txt'"},
      {{"--script"}, "--script needs FILE"},
      {{"--out="}, "--out needs DIR"},
      {{"--out", "--headless"}, "--out needs DIR"},
      {{"--language", "--screen=800x600"}, "--language needs CODE"},
      {{"--screen", "big"}, "--screen needs WxH, not 'big'"},
      {{"--screen", "0x600"}, "--screen needs WxH, not '0x600'"},
      {{"--density", "0"}, "--density needs a number from 0.5 to 8, not '0'"},
      {{"--screen", "8193x600"}, "--screen takes at most 8192 pixels a side, not '8193x600'"},
      {{"--screen=600x16384"}, "--screen takes at most 8192 pixels a side, not '600x16384'"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--ad-unsupported", "yahoo"}, "--ad-unsupported needs admob, baidu or all, not 'yahoo'"},
      {{"--capture-port", "0"}, "--capture-port needs 1 to 65535, not '0'"},
      {{"--capture-port", "80x"}, "--capture-port needs 1 to 65535, not '80x'"},
      {{"--setting", "joypad_enabled"}, "--setting needs KEY=VALUE, not 'joypad_enabled'"},
      {{"--setting", "=1"}, "--setting needs KEY=VALUE, not '=1'"},
  };
  for (const auto& [arguments, message] : cases) {
    try {
      CommandLine::parse(arguments);
      // Records the failure without leaving the test, so the remaining cases still run. An
      // exception of another type would escape the catch below and end the loop.
      ADD_FAILURE() << "no error for " << arguments.front();
    } catch (const std::invalid_argument& e) {
      // The message is a std::string, so the texts are compared; two plain character pointers
      // would be compared by address.
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST(CommandLine, HelpDocumentsEveryOptionAndScriptCommand) {
  EXPECT_TRUE(CommandLine::parse({"--help"}).help);
  const std::string usage = CommandLine::usage();
  // This list is kept by hand and does not follow the parser, so a new option or script command is
  // checked only once its word is added. The search accepts a word anywhere in the text, and a
  // missing one is printed with the failure.
  for (const char* word : {"--headless",
                           "--script FILE",
                           "--out DIR",
                           "--publisher URL",
                           "--language CODE",
                           "--os NAME",
                           "--screen WxH",
                           "--install-dir DIR",
                           "--storage-dir DIR",
                           "--debug",
                           "--help",
                           "--ad-unsupported NETWORK",
                           "--ad-fail",
                           "PLUMERINA_PUBLISHER",
                           "frames N",
                           "until PATH",
                           "drag POS POS",
                           "keyup CODE",
                           "answer N",
                           "shot NAME",
                           "expect PATH",
                           "quit"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace app
