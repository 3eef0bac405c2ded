#include "runtime/system/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace runtime::system {

namespace {

std::string selfLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

PendingFile::PendingFile(const std::filesystem::path& folder, const std::string& name)
    : folder_(folder) {
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd_ >= 0) return;
  std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return;
  named_ = pattern;
  // mkostemp makes the file private; a published file is readable like any other.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0644 & ~mask);
}

PendingFile::~PendingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!named_.empty()) ::unlink(named_.c_str());
}

bool PendingFile::write(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool PendingFile::sync() { return ::fsync(fd_) == 0; }

int PendingFile::publish(const std::filesystem::path& path) {
  int result;
  if (named_.empty()) {
    result = ::linkat(AT_FDCWD, selfLink(fd_).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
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
  return result == 0 ? 0 : errno;
}

int PendingFile::replace(const std::filesystem::path& path) {
  if (named_.empty()) {
    // A free name takes the unnamed file at once; a taken one is replaced through a hidden
    // passing name, which exists only between the two calls.
    const int published = publish(path);
    if (published != EEXIST) return published;
    static unsigned passing = 0;
    const std::filesystem::path hidden =
        folder_ / ("." + path.filename().string() + ".part-" + std::to_string(::getpid()) + "-" +
                   std::to_string(++passing));
    if (::linkat(AT_FDCWD, selfLink(fd_).c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) !=
        0) {
      return errno;
    }
    named_ = hidden.string();
  }
  if (::rename(named_.c_str(), path.c_str()) != 0) return errno;
  named_.clear();
  return 0;
}

void PendingFile::syncFolder() const {
  const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace runtime::system
