#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace runtime::display {
class Stage;
}  // namespace runtime::display

namespace runtime::system {

// The save-file facility: stores bytes under a suggested name in the user's pictures folder, or
// in the folder a headless run names. It never overwrites: a taken name becomes "name (2).jpg",
// "name (3).jpg", ... A file appears whole or not at all: the bytes reach the disk under no
// name, then take the free name in one step. A short note over the stage tells the user where
// the file went, or kindly that it could not be kept; the reason of a failure is reported.
class SaveFile {
 public:
  struct Result {
    bool saved = false;
    std::filesystem::path path;  // where the bytes went
    std::string error;           // why not, when not saved
  };

  static constexpr int MAX_NUMBERED_NAMES = 9999;

  // The note's words in the device's language, as the system's own notes are: simplified or
  // traditional Chinese, else English.
  struct NoteWords {
    std::string_view savedTo;  // stands before the folder and the file's name
    std::string_view failed;
  };
  static NoteWords noteWords();

  // An empty name picks "picture" with the extension the bytes' format suggests.
  static Result save(std::span<const std::uint8_t> bytes, std::string_view suggestedName = {});
  // Saves that failed in this run.
  static int failedSaves();
  // Where the notes show; without a stage there is no note.
  static void setStage(std::weak_ptr<display::Stage> stage);

  // The override (headless: the run's output folder), else picturesDirectory().
  static std::filesystem::path directory();
  // An empty path restores the default.
  static void setDirectory(const std::filesystem::path& directory);
  // XDG_PICTURES_DIR from the environment or ~/.config/user-dirs.dirs, else ~/Pictures.
  static std::filesystem::path picturesDirectory();

 private:
  static Result store(std::span<const std::uint8_t> bytes, std::string_view suggestedName);
};

}  // namespace runtime::system
