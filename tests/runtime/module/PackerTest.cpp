/*
 * Runs the packer program as a child process on a small content folder and checks its exit code,
 * its messages and the file it writes. The fixture builds a fresh temporary folder for each test;
 * the test then writes a library.json into it and calls pack(). A good package is read back
 * through Package and Module, and a refused one must leave no file behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/module/Module.h"
#include "runtime/module/Package.h"
#include "tests/runtime/module/TestAssets.h"

namespace runtime::module {
namespace {

namespace fs = std::filesystem;

// The exit code is -1 when the program did not end by a normal exit, for example after a signal.
// The output holds standard output and standard error together.
struct PackerRun {
  int exitCode;
  std::string output;
};

class PackerTest : public ::testing::Test {
 protected:
  // The process id keeps test programs that run side by side apart. A folder left over under the
  // same id is removed first, so old files cannot affect a test.
  PackerTest() : folder(fs::temp_directory_path() / ("packer-" + std::to_string(getpid()))) {
    fs::remove_all(folder);
    fs::create_directories(folder / "content" / "art");
    write("content/art/shapes.svg", TestAssets::svg());
    write("content/notes.txt", "not packed");
  }
  ~PackerTest() override { fs::remove_all(folder); }

  // The stream does not create folders, so the parent of `name` has to exist already.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  }

  // The shell splits the arguments at spaces, so the paths passed in must hold none.
  PackerRun pack(const std::string& arguments) {
    std::string command = std::string(PLUMERINA_MODULE_PACKER) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    PackerRun run{-1, {}};
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    // The output has been read to its end by now; closing the pipe earlier could cut off a program
    // that is still writing.
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  std::string in(const std::string& name) const { return (folder / name).string(); }

  fs::path folder;
};

TEST_F(PackerTest, PacksTheLibraryAndTheAssetsItNames) {
  // "S" places "a", which draws from the SVG file, so creating "S" below needs both the library
  // and the asset from the package.
  write("content/library.json",
        R"({ "symbols": { "a": { "svg": "art/shapes.svg#left" },
             "S": { "layers": [ { "spans": [ { "symbol": "a", "name": "x" } ] } ] } } })");
  PackerRun run = pack(in("content") + " " + in("demo.pkg"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream file(folder / "demo.pkg", std::ios::binary);
  std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
  Package package("demo.pkg", bytes);
  // The exact list also shows that notes.txt, which no symbol names, stays out.
  EXPECT_EQ(package.entries(), (std::vector<std::string>{"art/shapes.svg", "library.json"}));
  EXPECT_TRUE(Module::open("demo.pkg", bytes)->createSymbol("S"));
}

TEST_F(PackerTest, RefusesWhatTheProgramCouldNotLoad) {
  // These files really exist, so the refusals below are due to the path outside the folder and to
  // the bad contents, not to a missing file.
  write("secret.svg", TestAssets::svg());
  write("broken.pkg", "not a zip");
  // `extra` holds options that go before the two paths, and `message` is a part of the expected
  // output.
  struct Case {
    std::string library;
    std::string extra;
    std::string message;
  };
  std::vector<Case> cases = {
      {R"({ "symbols": { "a": { "svg": "../secret.svg" } } })", "",
       "package \"out.pkg\", entry \"../secret.svg\": not a path inside the folder"},
      {R"({ "symbols": { "a": { "svg": "/etc/hostname" } } })", "",
       "entry \"/etc/hostname\": not a path inside the folder"},
      {R"({ "symbols": { "a": { "svg": "art/none.svg" } } })", "",
       "entry \"art/none.svg\": missing asset"},
      {R"({ "symbols": { "a": { "svg": "art/shapes.svg#middle" } } })", "",
       "entry \"art/shapes.svg\": no element \"middle\""},
      {R"({ "symbols": { "a": { "svg": "art/shapes.svg", "scale": 2 } } })", "",
       "entry \"library.json\": symbols.a: unknown key \"scale\""},
      {R"({ "symbols": { "game": { "data": "game.pkg" } } })", "--add game.pkg=" + in("broken.pkg"),
       "package \"out.pkg/game.pkg\": not a zip package"},
  };
  for (const Case& c : cases) {
    write("content/library.json", c.library);
    PackerRun run = pack(c.extra + " " + in("content") + " " + in("out.pkg"));
    EXPECT_EQ(run.exitCode, 1) << c.library;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // The cases share one output name, so this check also shows that each starts without an
    // out.pkg.
    EXPECT_FALSE(fs::exists(folder / "out.pkg")) << c.library;
  }
  // With the output path left out, the exit code is 2, which sets wrong usage apart from refused
  // content.
  EXPECT_EQ(pack(in("content")).exitCode, 2);
}

}  // namespace
}  // namespace runtime::module
