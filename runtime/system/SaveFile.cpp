/*
 * Writes a picture's bytes into the pictures folder and tells the user how it went. save() leaves
 * the disk work to store(), then turns its Result into a note on the stage, or into a counted,
 * reported failure and an apology. store() takes the folder from directory(), a usable name from
 * safeName() and a PendingFile that gets its final name only after its bytes are synced. The
 * override folder, the failure count and the stage are process-wide function-local statics, so
 * setDirectory() and setStage() act on the saves that follow them.
 */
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
#include "runtime/system/PendingFile.h"
#include "runtime/system/RuntimeFacts.h"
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

// Held weakly, so the facility does not keep the stage alive; once the stage is gone, lock() gives
// null and show() does nothing.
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
    // The 5 is the length of "$HOME": "$HOME/Pictures" becomes the home directory followed by
    // "/Pictures". A value that starts with neither "$HOME" nor a slash is passed over and the
    // search goes on.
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
  // The size is checked first, as memcmp would read past the end of a shorter span.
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
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole suggestion
  // stays. "a/b.png" gives "b.png"; "a/" gives an empty name and so the default.
  std::string name(suggested.substr(suggested.find_last_of('/') + 1));
  // A file name ends at its first NUL for the system. They go before the checks below, so that
  // removing one cannot leave "." or ".." behind.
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
  // The number goes before the last extension: "cat.jpg" with 2 gives "cat (2).jpg". A name whose
  // only dot leads it has no extension, so ".cat" gives ".cat (2)".
  std::size_t dot = name.find_last_of('.');
  std::string suffix = " (" + std::to_string(number) + ")";
  if (dot == std::string::npos || dot == 0) {
    return name + suffix;
  }
  return name.substr(0, dot) + suffix + name.substr(dot);
}

std::string failure(const std::string& what, const std::filesystem::path& path, int error) {
  return "cannot " + what + " " + path.string() + ": " + std::strerror(error);
}

}  // namespace

SaveFile::Result SaveFile::save(std::span<const std::uint8_t> bytes,
                                std::string_view suggestedName) {
  Result result = store(bytes, suggestedName);
  if (result.saved) {
    // Shows just the folder's own name and the file's: "/data/Pictures/cat.png" reads
    // "Pictures/cat.png".
    SaveFileNote::show(
        noteStage().lock(),
        std::string(noteWords().savedTo) +
            (result.path.parent_path().filename() / result.path.filename()).string());
  } else {
    ++failures();
    Diagnostics::report("the picture could not be saved: " + result.error);
    SaveFileNote::show(noteStage().lock(), std::string(noteWords().failed));
  }
  return result;
}

SaveFile::NoteWords SaveFile::noteWords() {
  switch (RuntimeFacts::chineseScriptOf(RuntimeFacts::language())) {
    case RuntimeFacts::ChineseScript::SIMPLIFIED:
      return {"已保存到 ", "对不起，照片没能保存。"};
    case RuntimeFacts::ChineseScript::TRADITIONAL:
      return {"已儲存到 ", "對不起，照片沒能儲存。"};
    case RuntimeFacts::ChineseScript::NONE:
      break;
  }
  return {"Saved to ", "Sorry, your picture could not be saved."};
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
  // The bytes must be on the disk before publish() gives them a name, or a crash could leave a
  // named file with missing content.
  if (!pending.write(bytes) || !pending.sync()) {
    result.error = failure("write into", folder, errno);
    return result;
  }
  // Publishing is itself the test for a free name, so a file that another program creates in the
  // meantime is met as EEXIST and not overwritten. Any other error ends the search, since a new
  // number would not cure it.
  for (int number = 1; number <= MAX_NUMBERED_NAMES; ++number) {
    const std::filesystem::path path = folder / numbered(name, number);
    const int published = pending.publish(path);
    if (published == EEXIST) continue;
    if (published != 0) {
      result.error = failure("create", path, published);
      return result;
    }
    pending.syncFolder();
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
    // Appending an empty component gives both paths a trailing slash, so "/data/home" and
    // "/data/home/" compare equal; "$HOME/" in the file is thus still recognised as the home
    // directory.
    return (a / "").lexically_normal() == (b / "").lexically_normal();
  };
  if (!fromUserDirs.empty() && !same(fromUserDirs, Files::homeDirectory())) {
    return fromUserDirs;
  }
  return Files::homeDirectory() / "Pictures";
}

}  // namespace runtime::system
