#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

pid_t spawn(std::vector<std::string> argv, const std::vector<std::string>& environment,
            const fs::path& output) {
  std::vector<char*> arguments;
  for (std::string& argument : argv) arguments.push_back(argument.data());
  arguments.push_back(nullptr);
  std::vector<std::string> variables = environment;
  std::vector<char*> pointers;
  for (std::string& variable : variables) pointers.push_back(variable.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), pointers.data()) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The processes whose parent is `parent` and that run its own executable, forked without an
// exec as SDL forks its message boxes, from /proc.
std::vector<pid_t> forksOf(pid_t parent) {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/" + std::to_string(parent) + "/exe", error);
  std::vector<pid_t> found;
  if (executable.empty()) return found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    const std::string rest = line.substr(line.rfind(')') + 2);
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos || std::atoi(rest.c_str() + blank + 1) != parent) continue;
    if (fs::read_symlink(entry.path() / "exe", error) != executable) continue;
    found.push_back(std::stoi(entry.path().filename().string()));
  }
  return found;
}

// Waits a bounded real time for a child to end; its wait status, or nothing.
std::optional<int> waitFor(pid_t pid, std::chrono::seconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

// The program in a real window on a virtual X server of the test's own, where SDL shows its
// message boxes from a child process.
class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("plumerina-e2e-window-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "storage");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    server = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp", "-screen",
                    "0", "1024x768x24"},
                   {}, root / "xvfb.txt");
    close(ready[1]);
    // Xvfb writes the number and its line end in separate writes: read up to the line end.
    std::string number;
    char c = 0;
    while (server > 0 && number.size() < 16 && read(ready[0], &c, 1) == 1 && c != '\n') {
      number += c;
    }
    close(ready[0]);
    if (c != '\n' || number.empty()) GTEST_SKIP() << "no Xvfb to run a window on";
    display = ":" + number;
  }
  void TearDown() override {
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    fs::remove_all(root);
  }

  fs::path root;
  pid_t server = -1;
  std::string display;
};

// Ended from outside while the exit dialog asks, the run ends as it does elsewhere, and the
// dialog's process goes with it.
TEST_F(WindowRun, ATerminationSignalEndsTheRunAndItsOpenMessageBox) {
  std::ofstream(root / "run.txt") << "until //start_btn visible within 120000\n"
                                     "key BACK\n"
                                     "frames 100000000\n";
  const pid_t program =
      spawn({PLUMERINA_EXECUTABLE, "--script", (root / "run.txt").string(), "--storage-dir",
             (root / "storage").string(), "--publisher", "http://127.0.0.1:1", "--language", "en"},
            // A bus address that is not there: without one, D-Bus starts dbus-launch as a child
            // of the program, which would pass for the message box.
            {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "HOME=" + root.string(),
             "ASAN_OPTIONS=detect_leaks=0",
             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (root / "no-bus").string()},
            root / "program.txt");
  ASSERT_GT(program, 0);
  std::vector<pid_t> box;
  std::optional<int> endedEarly;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (box.empty() && !endedEarly && std::chrono::steady_clock::now() < end) {
    box = forksOf(program);
    int early = 0;
    if (box.empty() && waitpid(program, &early, WNOHANG) == program) endedEarly = early;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (box.size() != 1u) {
    if (!endedEarly) {
      kill(program, SIGKILL);
      waitpid(program, nullptr, 0);
    }
    std::ifstream said(root / "program.txt");
    FAIL() << "no message box came up" << (endedEarly ? " before the program ended" : "")
           << "; the program said:\n"
           << std::string(std::istreambuf_iterator<char>(said), {});
  }
  kill(program, SIGTERM);
  const std::optional<int> status = waitFor(program, std::chrono::seconds(30));
  if (!status) {
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
  }
  const bool boxLeft = kill(box[0], 0) == 0;
  if (boxLeft) kill(box[0], SIGKILL);
  ASSERT_TRUE(status) << "the signal was not taken";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM) << *status;
  EXPECT_FALSE(boxLeft);
}

}  // namespace
