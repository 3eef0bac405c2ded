#include "runtime/system/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "runtime/system/SaveFileNote.h"

namespace runtime::system {

namespace {

std::filesystem::path& directoryOverride() {
  static std::filesystem::path directory;
  return directory;
}

int& failures() {
  static int count = 0;
  return count;
}

std::weak_ptr<display::Stage>& noteStage() {
  static std::weak_ptr<display::Stage> stage;
  return stage;
}

// Reads XDG_PICTURES_DIR="$HOME/Pictures" from a user-dirs.dirs file.
std::filesystem::path picturesFromUserDirs(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    if (!line.starts_with(key)) {
      continue;
    }
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (value.starts_with("$HOME")) {
      return Files::homeDirectory().string() + value.substr(5);
    }
    if (value.starts_with("/")) {
      return value;
    }
  }
  return {};
}

std::string defaultName(std::span<const std::uint8_t> bytes) {
  static const std::uint8_t PNG[] = {0x89, 'P', 'N', 'G'};
  static const std::uint8_t JPEG[] = {0xFF, 0xD8, 0xFF};
  if (bytes.size() >= sizeof PNG && std::memcmp(bytes.data(), PNG, sizeof PNG) == 0) {
    return "picture.png";
  }
  if (bytes.size() >= sizeof JPEG && std::memcmp(bytes.data(), JPEG, sizeof JPEG) == 0) {
    return "picture.jpg";
  }
  return "picture";
}

// Only the last component of the suggestion counts: the caller chooses a name, not a place.
std::string safeName(std::string_view suggested, std::span<const std::uint8_t> bytes) {
  std::string name(suggested.substr(suggested.find_last_of('/') + 1));
  std::erase(name, '\0');
  if (name.empty() || name == "." || name == "..") {
    return defaultName(bytes);
  }
  return name;
}

std::string numbered(const std::string& name, int number) {
  if (number == 1) {
    return name;
  }
  std::size_t dot = name.find_last_of('.');
  std::string suffix = " (" + std::to_string(number) + ")";
  if (dot == std::string::npos || dot == 0) {
    return name + suffix;
  }
  return name.substr(0, dot) + suffix + name.substr(dot);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::string failure(const std::string& what, const std::filesystem::path& path, int error) {
  return "cannot " + what + " " + path.string() + ": " + std::strerror(error);
}

// The bytes on disk under no name of their own yet: an unnamed file of the folder where the
// system has them (O_TMPFILE), else a hidden named one. Whatever happens before publish(), no
// picture shows in the folder; a kill leaves at most the hidden file.
class PendingFile {
 public:
  PendingFile(const std::filesystem::path& folder, const std::string& name) : folder_(folder) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd_ >= 0) return;
    std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return;
    named_ = pattern;
    // mkostemp makes the file private; a saved picture is readable like any other file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0644 & ~mask);
  }
  ~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!named_.empty()) ::unlink(named_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // The whole bytes, on the disk itself.
  bool write(std::span<const std::uint8_t> bytes) {
    return writeAll(fd_, bytes) && ::fsync(fd_) == 0;
  }
  // Gives the file its final name unless that name is taken (EEXIST): never overwrites, even
  // when another program takes the name meanwhile. Returns 0 or the error.
  int publish(const std::filesystem::path& path) {
    int result;
    if (named_.empty()) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      result = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    } else {
      result = ::renameat2(AT_FDCWD, named_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
      if (result != 0 && errno == EINVAL) {
        // Folders without the no-replace rename: a hard link refuses a taken name as well.
        result = ::link(named_.c_str(), path.c_str());
      }
      if (result == 0) {
        ::unlink(named_.c_str());
        named_.clear();
      }
    }
    if (result != 0) return errno;
    // The new name itself must survive a power cut.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
    return 0;
  }

 private:
  std::filesystem::path folder_;
  std::string named_;
  int fd_ = -1;
};

}  // namespace

SaveFile::Result SaveFile::save(std::span<const std::uint8_t> bytes,
                                std::string_view suggestedName) {
  Result result = store(bytes, suggestedName);
  if (result.saved) {
    SaveFileNote::show(
        noteStage().lock(),
        "Saved to " + (result.path.parent_path().filename() / result.path.filename()).string());
  } else {
    ++failures();
    Diagnostics::report("the picture could not be saved: " + result.error);
    SaveFileNote::show(noteStage().lock(), FAILED_NOTE);
  }
  return result;
}

SaveFile::Result SaveFile::store(std::span<const std::uint8_t> bytes,
                                 std::string_view suggestedName) {
  Result result;
  std::filesystem::path folder = directory();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    result.error = "cannot make " + folder.string() + ": " + error.message();
    return result;
  }
  const std::string name = safeName(suggestedName, bytes);
  PendingFile pending(folder, name);
  if (!pending.isOpen()) {
    result.error = failure("write into", folder, errno);
    return result;
  }
  if (!pending.write(bytes)) {
    result.error = failure("write into", folder, errno);
    return result;
  }
  for (int number = 1; number <= MAX_NUMBERED_NAMES; ++number) {
    const std::filesystem::path path = folder / numbered(name, number);
    const int published = pending.publish(path);
    if (published == EEXIST) continue;
    if (published != 0) {
      result.error = failure("create", path, published);
      return result;
    }
    result.saved = true;
    result.path = path;
    return result;
  }
  result.error = "every name from \"" + name + "\" to \"" + numbered(name, MAX_NUMBERED_NAMES) +
                 "\" is taken in " + folder.string();
  return result;
}

int SaveFile::failedSaves() { return failures(); }

void SaveFile::setStage(std::weak_ptr<display::Stage> stage) { noteStage() = std::move(stage); }

std::filesystem::path SaveFile::directory() {
  return directoryOverride().empty() ? picturesDirectory() : directoryOverride();
}

void SaveFile::setDirectory(const std::filesystem::path& directory) {
  directoryOverride() = directory;
}

std::filesystem::path SaveFile::picturesDirectory() {
  const char* fromEnvironment = std::getenv("XDG_PICTURES_DIR");
  if (fromEnvironment != nullptr && fromEnvironment[0] == '/') {
    return fromEnvironment;
  }
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path config = configHome != nullptr && configHome[0] == '/'
                                     ? std::filesystem::path(configHome)
                                     : Files::homeDirectory() / ".config";
  std::filesystem::path fromUserDirs = picturesFromUserDirs(config / "user-dirs.dirs");
  // user-dirs.dirs names $HOME itself when the user has no pictures folder; keep pictures apart.
  auto same = [](const std::filesystem::path& a, const std::filesystem::path& b) {
    return (a / "").lexically_normal() == (b / "").lexically_normal();
  };
  if (!fromUserDirs.empty() && !same(fromUserDirs, Files::homeDirectory())) {
    return fromUserDirs;
  }
  return Files::homeDirectory() / "Pictures";
}

}  // namespace runtime::system
