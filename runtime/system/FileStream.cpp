/*
 * Owns one POSIX file descriptor and turns failed calls into std::system_error carrying the error
 * code and, once a file is involved, its path. Opening closes what was open before, and a
 * descriptor of -1 means closed, which reads and writes refuse. Writing and reading loop until the
 * whole buffer is out or the end of the file is reached, since a single system call may do less.
 */
#include "runtime/system/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace runtime::system {

namespace {

// Reads errno, so it must be called before another call can change it.
std::system_error failure(const std::string& what, const std::filesystem::path& path) {
  return std::system_error(errno, std::generic_category(), what + " " + path.string());
}

int flagsOf(FileMode mode) {
  switch (mode) {
    case FileMode::READ:
      return O_RDONLY;
    case FileMode::WRITE:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case FileMode::APPEND:
      return O_WRONLY | O_CREAT | O_APPEND;
    case FileMode::UPDATE:
      // Without O_TRUNC the old contents stay, and writing starts over them from the beginning.
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

}  // namespace

FileStream::FileStream(const std::filesystem::path& path, FileMode mode) { open(path, mode); }

FileStream::FileStream(FileStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    // Closes the descriptor held so far, which would otherwise leak; the check against self keeps
    // this from closing the one being moved.
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

FileStream::~FileStream() { close(); }

void FileStream::open(const std::filesystem::path& path, FileMode mode) {
  // If the opening fails after this, the stream stays closed: fd_ is set only once the checks
  // below have passed.
  close();
  // Reading makes no directories, so a missing path fails at the open instead.
  if (mode != FileMode::READ && path.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
      throw std::system_error(error, "cannot make the directories of " + path.string());
    }
  }
  // Not blocking: a pipe in place of a file must not hold the thread until someone writes.
  const int blocking = mode == FileMode::READ ? O_NONBLOCK : 0;
  int fd = ::open(path.c_str(), flagsOf(mode) | blocking | O_CLOEXEC, 0644);
  if (fd < 0) {
    throw failure("cannot open", path);
  }
  // Zeroed so that when fstat fails the mode is not a directory's, and the error is the plain
  // EINVAL one.
  struct stat status {};
  if (mode == FileMode::READ && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
    ::close(fd);
    if (S_ISDIR(status.st_mode)) {
      // Opening a directory for reading succeeds, so errno has to be set by hand for failure to
      // report.
      errno = EISDIR;
      throw failure("cannot read", path);
    }
    throw std::system_error(EINVAL, std::generic_category(),
                            path.string() + " is not a plain file");
  }
  fd_ = fd;
  path_ = path;
}

void FileStream::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    // Marks the stream closed, so a second close or the destructor does not close a descriptor
    // number reused elsewhere.
    fd_ = -1;
  }
}

void FileStream::requireOpen() const {
  if (fd_ < 0) {
    throw std::system_error(EBADF, std::generic_category(), "file is not open");
  }
}

void FileStream::writeBytes(std::span<const std::uint8_t> bytes) {
  requireOpen();
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw failure("cannot write", path_);
    }
    // Goes on after a partial write: if 4 of 10 bytes went out, the next call sends 6 from offset
    // 4. Bytes written before a failure stay in the file.
    done += static_cast<std::size_t>(written);
  }
}

// Writes the bytes as they are, with no length prefix or terminator.
void FileStream::writeUTFBytes(std::string_view text) {
  writeBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Starts at the current position, so a second call straight after finds the end and returns
// nothing.
std::vector<std::uint8_t> FileStream::readAll(std::size_t maxBytes) {
  requireOpen();
  std::vector<std::uint8_t> bytes;
  // A plain file's size, when known, spares the copies of a growing buffer; the read still
  // ends where the file does.
  struct stat status {};
  if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    // Capped so that a file larger than the limit does not reserve more than the limit.
    bytes.reserve(std::min(static_cast<std::size_t>(status.st_size), maxBytes));
  }
  std::uint8_t buffer[65536];
  for (;;) {
    ssize_t count = ::read(fd_, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw failure("cannot read", path_);
    }
    if (count == 0) {
      return bytes;
    }
    // Exactly maxBytes is allowed. With a limit of 100000, a first read of 65536 fits, and a
    // second full one makes 131072 and throws, dropping what was read.
    if (bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
      errno = EFBIG;
      throw failure("cannot read more than " + std::to_string(maxBytes) + " bytes of", path_);
    }
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
}

}  // namespace runtime::system
