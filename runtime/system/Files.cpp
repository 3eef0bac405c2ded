/*
 * Finds the install and storage folders, confines relative names to them, and reads or writes
 * whole files. An override set by a caller wins over the default, which comes from the running
 * executable, or from the environment and the app id. Names go through resolve before they are
 * joined to a base, while read, write and replace take their path as given. The overrides are
 * process-wide state without a lock, so set them before other threads ask for a folder.
 */
#include "runtime/system/Files.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "runtime/system/ApplicationDescriptor.h"
#include "runtime/system/PendingFile.h"

namespace runtime::system {

namespace {

std::filesystem::path& installOverride() {
  static std::filesystem::path directory;
  return directory;
}

std::filesystem::path& storageOverride() {
  static std::filesystem::path directory;
  return directory;
}

std::filesystem::path executableDirectory() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::filesystem::current_path();
  }
  return exe.parent_path();
}

}  // namespace

std::filesystem::path Files::installDirectory() {
  if (!installOverride().empty()) {
    return installOverride();
  }
  // Worked out once and kept, so if the lookup fell back to the current directory, a later change
  // of directory does not move the install folder.
  static const std::filesystem::path directory = executableDirectory();
  return directory;
}

void Files::setInstallDirectory(const std::filesystem::path& directory) {
  // Made absolute now, so a later change of the working directory has no effect; an empty path is
  // stored as it is, because that clears the override.
  installOverride() = directory.empty() ? directory : std::filesystem::absolute(directory);
}

std::filesystem::path Files::storageDirectory() {
  if (!storageOverride().empty()) {
    return storageOverride();
  }
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative value.
  std::filesystem::path base = dataHome != nullptr && dataHome[0] == '/'
                                   ? std::filesystem::path(dataHome)
                                   : homeDirectory() / ".local" / "share";
  return base / ApplicationDescriptor::current().id();
}

void Files::setStorageDirectory(const std::filesystem::path& directory) {
  storageOverride() = directory.empty() ? directory : std::filesystem::absolute(directory);
}

// Works on the text of the name alone, so the file need not exist. "a/../b" gives base/b, while
// "a/../../b" normalises to "../b" and is refused.
std::filesystem::path Files::resolve(const std::filesystem::path& base, std::string_view name) {
  if (name.find('\0') != std::string_view::npos) {
    throw std::invalid_argument("file name holds a NUL byte");
  }
  std::filesystem::path relative(name);
  if (relative.has_root_path()) {
    throw std::invalid_argument("absolute file name \"" + std::string(name) +
                                "\" where a relative one is expected");
  }
  std::filesystem::path normal = relative.lexically_normal();
  // Normalising leaves ".." in a relative path only at its front, so testing the first component
  // is enough.
  if (!normal.empty() && *normal.begin() == "..") {
    throw std::invalid_argument("file name \"" + std::string(name) +
                                "\" leaves its base directory");
  }
  // "a/.." normalises to "." and, like an empty name, stands for the base itself.
  return normal.empty() || normal == "." ? base : base / normal;
}

std::filesystem::path Files::inInstallDirectory(std::string_view name) {
  return resolve(installDirectory(), name);
}

std::filesystem::path Files::inStorageDirectory(std::string_view name) {
  return resolve(storageDirectory(), name);
}

std::string Files::nativePath(const std::filesystem::path& path) {
  return std::filesystem::absolute(path).lexically_normal().string();
}

bool Files::exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

value::ByteArray Files::read(const std::filesystem::path& path, std::size_t maxBytes) {
  FileStream stream(path, FileMode::READ);
  return value::ByteArray(stream.readAll(maxBytes));
}

void Files::write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                  FileMode mode) {
  FileStream stream(path, mode);
  stream.writeBytes(bytes);
}

void Files::write(const std::filesystem::path& path, std::string_view text, FileMode mode) {
  FileStream stream(path, mode);
  stream.writeUTFBytes(text);
}

void Files::replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) throw std::system_error(made, "cannot make the directories of " + path.string());
  PendingFile pending(folder, path.filename().string());
  // errno is taken right after the step that failed; PendingFile::replace returns its error number
  // instead, and runs only when the write went through.
  int error = pending.isOpen() && pending.write(bytes) ? 0 : errno;
  if (error == 0) error = pending.replace(path);
  if (error != 0) {
    throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
  }
}

void Files::replace(const std::filesystem::path& path, std::string_view text) {
  replace(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::filesystem::path Files::homeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return home;
  }
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when there is no fixed limit, hence the size of our own.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // A return of 0 with a null result means the user has no entry. The strings of the entry lie in
  // buffer, so the path is built from them before it goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 &&
      result != nullptr && result->pw_dir != nullptr) {
    return result->pw_dir;
  }
  return std::filesystem::current_path();
}

}  // namespace runtime::system
