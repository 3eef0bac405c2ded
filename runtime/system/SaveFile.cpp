#include "runtime/system/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "runtime/system/Files.h"

namespace runtime::system {

namespace {

std::filesystem::path& directoryOverride() {
  static std::filesystem::path directory;
  return directory;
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
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

SaveFile::Result SaveFile::save(std::span<const std::uint8_t> bytes,
                                std::string_view suggestedName) {
  Result result;
  std::filesystem::path folder = directory();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    result.error = "cannot make " + folder.string() + ": " + error.message();
    return result;
  }
  std::string name = safeName(suggestedName, bytes);
  for (int number = 1; number <= MAX_NUMBERED_NAMES; ++number) {
    std::filesystem::path path = folder / numbered(name, number);
    // O_EXCL makes taking the name and creating the file one step: nothing is overwritten even
    // when another program creates the same name meanwhile.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
      continue;
    }
    if (fd < 0) {
      result.error = "cannot create " + path.string() + ": " + std::strerror(errno);
      return result;
    }
    bool written = writeAll(fd, bytes);
    int failure = errno;
    if (::close(fd) != 0 && written) {
      written = false;
      failure = errno;
    }
    if (!written) {
      // A partial file is not a saved picture.
      std::filesystem::remove(path, error);
      result.error = "cannot write " + path.string() + ": " + std::strerror(failure);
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
