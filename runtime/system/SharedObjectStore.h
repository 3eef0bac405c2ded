#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace runtime::system {

// One SQLite file of named records, each a JSON text. Every save is its own committed
// transaction with full synchronisation, so a record saved before a crash or a kill is there
// at the next start. Only bound parameters reach the SQL. A damaged file (not a database,
// truncated, another schema) is moved aside under DAMAGED_SUFFIX and a fresh one started.
// Failures are reported once and throw std::runtime_error. A record holds at most
// MAX_RECORD_BYTES: a larger one is refused, said, and neither written nor read.
class SharedObjectStore {
 public:
  static constexpr const char* FILE_NAME = "shared-objects.sqlite3";
  // Far more than the app's records (a few hundred bytes each) ever hold.
  static constexpr std::size_t MAX_RECORD_BYTES = 1u << 20;
  static constexpr const char* DAMAGED_SUFFIX = ".damaged";

  // The store of that file, opened once per process and shared while in use.
  static std::shared_ptr<SharedObjectStore> open(const std::filesystem::path& file);

  explicit SharedObjectStore(const std::filesystem::path& file);
  ~SharedObjectStore();
  SharedObjectStore(const SharedObjectStore&) = delete;
  SharedObjectStore& operator=(const SharedObjectStore&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // The record's text; nothing when there is none or it is over the bound (said, and the
  // record then starts afresh).
  std::optional<std::string> load(const std::string& name);
  void save(const std::string& name, const std::string& data);
  void remove(const std::string& name);

 private:
  std::string openChecked();
  [[noreturn]] void fail(const std::string& what);
  [[noreturn]] static void report(const std::string& what);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
};

}  // namespace runtime::system
