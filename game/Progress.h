#pragma once

#include <memory>
#include <set>

namespace runtime::system {
class SharedObject;
}  // namespace runtime::system

namespace game {

// The levels finished in any play, kept in local shared storage so that a finished level's
// card keeps its star after a restart. Storage that cannot be read or written leaves the
// progress of this run only, said once on stderr.
class Progress {
 public:
  // The record in shared storage, and its field: the finished levels' numbers.
  static constexpr const char* RECORD = "plumerina";
  static constexpr const char* FINISHED = "finishedLevels";

  Progress();
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  bool finished(int level);
  // Marks the level finished and writes the record at once.
  void finish(int level);

 private:
  void load();

  bool loaded_ = false;
  std::set<int> finished_;
  std::shared_ptr<runtime::system::SharedObject> record_;
};

}  // namespace game
