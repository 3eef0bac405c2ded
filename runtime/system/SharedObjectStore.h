#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace runtime::system {

// One SQLite file of named records, each a JSON text. Every save is its own committed
// transaction with full synchronisation, so a record saved before a crash or a kill is there
// at the next start. Only bound parameters reach the SQL. Failures throw std::runtime_error.
class SharedObjectStore {
 public:
  static constexpr const char* FILE_NAME = "shared-objects.sqlite3";

  // The store of that file, opened once per process and shared while in use.
  static std::shared_ptr<SharedObjectStore> open(const std::filesystem::path& file);

  explicit SharedObjectStore(const std::filesystem::path& file);
  ~SharedObjectStore();
  SharedObjectStore(const SharedObjectStore&) = delete;
  SharedObjectStore& operator=(const SharedObjectStore&) = delete;

  const std::filesystem::path& file() const { return file_; }
  std::optional<std::string> load(const std::string& name);
  void save(const std::string& name, const std::string& data);
  void remove(const std::string& name);

 private:
  void execute(const char* sql);
  [[noreturn]] void fail(const std::string& what);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
};

}  // namespace runtime::system
