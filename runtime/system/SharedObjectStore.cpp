/*
 * Keeps named text records in one SQLite file, a row for each name. open() hands every holder of
 * the same path one shared store, whose constructor makes the folder, opens the database and
 * checks it through openChecked(). A damaged file is renamed aside and replaced by an empty one; a
 * file that cannot be opened or used for another reason is an error. load(), save() and remove()
 * each prepare a statement for the one call, and their failures go through fail() and report(),
 * which logs the message and throws.
 */
#include "runtime/system/SharedObjectStore.h"

#include <sqlite3.h>

#include <map>
#include <stdexcept>

#include "runtime/system/Diagnostics.h"

namespace runtime::system {

namespace {

// Finalises a prepared statement on every path out.
class Statement {
 public:
  // A failed prepare leaves a null statement, so callers test ok() before they bind or step. The
  // destructor needs no test, as finalising null does nothing.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
      statement_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return statement_ != nullptr; }
  bool bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive the call.
    // Parameters count from 1, while the columns read below count from 0.
    return sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
  }
  int step() { return sqlite3_step(statement_); }
  sqlite3_int64 columnInteger(int index) { return sqlite3_column_int64(statement_, index); }
  std::string columnText(int index) {
    // The text is fetched before its size, because fetching may convert the value and so change
    // its length in bytes.
    const unsigned char* text = sqlite3_column_text(statement_, index);
    int size = sqlite3_column_bytes(statement_, index);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), size);
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

std::shared_ptr<SharedObjectStore> SharedObjectStore::open(const std::filesystem::path& file) {
  // Weak entries let a store close its database when its last holder lets go; the next open() then
  // finds an expired entry and makes a new store.
  static std::map<std::filesystem::path, std::weak_ptr<SharedObjectStore>> stores;
  // The key is absolute and normalised, so "a/../b.db" and "b.db" share one connection.
  std::filesystem::path key = std::filesystem::absolute(file).lexically_normal();
  if (std::shared_ptr<SharedObjectStore> store = stores[key].lock()) {
    return store;
  }
  auto store = std::make_shared<SharedObjectStore>(key);
  stores[key] = store;
  return store;
}

SharedObjectStore::SharedObjectStore(const std::filesystem::path& file) : file_(file) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    report("cannot make " + file.parent_path().string() + ": " + error.message());
  }
  std::string damage = openChecked();
  if (damage.empty()) return;
  // Nothing could persist in a damaged file on any later run: it is kept beside, and the
  // records start afresh.
  sqlite3_close(db_);
  db_ = nullptr;
  // Renaming replaces a file already there, so an earlier damaged copy under this name gives way
  // to the newer one.
  const std::filesystem::path aside = file_.string() + DAMAGED_SUFFIX;
  std::filesystem::rename(file_, aside, error);
  // A leftover journal belongs to the old database, and SQLite could apply it to the new file of
  // the same name. These removals have their own error code so that the rename's result survives
  // for the test below.
  for (const char* companion : {"-journal", "-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::remove(file_.string() + companion, ignored);
  }
  if (error) report(file_.string() + " is damaged (" + damage + ") and cannot be moved aside");
  Diagnostics::report("shared storage " + file_.string() + " was damaged (" + damage +
                      "); kept as " + aside.string() + ", starting afresh");
  // The second try is the last: damage in a file just created is reported as an error, not moved
  // aside again.
  damage = openChecked();
  if (damage.empty()) return;
  sqlite3_close(db_);
  db_ = nullptr;
  report("a fresh " + file_.string() + " is damaged (" + damage + ")");
}

SharedObjectStore::~SharedObjectStore() { sqlite3_close(db_); }

// Opens the file and makes sure it holds the store's table; answers why the file is damaged,
// or nothing. A file that cannot be opened at all (a read-only or full disk) is no damage:
// that fails.
std::string SharedObjectStore::openChecked() {
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails; it carries the message and must
    // still be closed. That happens here because report() throws out of the constructor, and the
    // destructor does not run for an object that was never completed.
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    report("cannot open " + file_.string() + ": " + message);
  }
  // Another instance of the app may hold the file for a moment.
  sqlite3_busy_timeout(db_, 2000);
  const auto damaged = [](int code) {
    // The low byte of an extended result code is its primary code: 267 & 0xFF is 11,
    // SQLITE_CORRUPT.
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
  };
  for (const char* sql :
       {"PRAGMA synchronous = FULL",
        "CREATE TABLE IF NOT EXISTS records (name TEXT PRIMARY KEY, data TEXT NOT NULL)"}) {
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) continue;
    if (damaged(code)) return sqlite3_errmsg(db_);
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    report("cannot use " + file_.string() + ": " + message);
  }
  // A table of that name but another shape (a wrong schema) is damage as well.
  Statement shape(db_, "SELECT name, data FROM records LIMIT 0");
  if (!shape.ok()) return sqlite3_errmsg(db_);
  Statement check(db_, "PRAGMA quick_check");
  if (!check.ok() || check.step() != SQLITE_ROW) return sqlite3_errmsg(db_);
  // quick_check answers a single row "ok" for a sound file, else rows that describe problems; the
  // first of them serves as the reason.
  const std::string verdict = check.columnText(0);
  return verdict == "ok" ? std::string() : verdict;
}

void SharedObjectStore::report(const std::string& what) {
  const std::string message = "shared storage: " + what;
  Diagnostics::report(message);
  throw std::runtime_error(message);
}

void SharedObjectStore::fail(const std::string& what) {
  // Reads the connection's latest error, so it has to be called before another SQLite call
  // replaces the message.
  report(file_.string() + ": " + what + ": " + sqlite3_errmsg(db_));
}

std::optional<std::string> SharedObjectStore::load(const std::string& name) {
  const std::string failure = "cannot read \"" + name + "\"";
  Statement statement(db_, "SELECT rowid FROM records WHERE name = ?1");
  if (!statement.ok() || !statement.bind(1, name)) fail(failure);
  const int result = statement.step();
  // No such row is a normal answer, not a failure: the record is new.
  if (result == SQLITE_DONE) return std::nullopt;
  if (result != SQLITE_ROW) fail(failure);
  // Through a blob handle the size is known before a byte of the text is read.
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(db_, "main", "records", "data", statement.columnInteger(0), 0, &blob) !=
      SQLITE_OK) {
    sqlite3_blob_close(blob);
    fail(failure);
  }
  const std::size_t size = static_cast<std::size_t>(sqlite3_blob_bytes(blob));
  // The bound is tested before the string is allocated, so an oversized record costs no memory. It
  // counts as absent, but its row stays until a save or remove touches it.
  if (size > MAX_RECORD_BYTES) {
    sqlite3_blob_close(blob);
    Diagnostics::report("shared storage: the record \"" + name + "\" holds " +
                        std::to_string(size) + " bytes, over the bound of " +
                        std::to_string(MAX_RECORD_BYTES) + "; not read, starting afresh");
    return std::nullopt;
  }
  std::string data(size, '\0');
  const int read = sqlite3_blob_read(blob, data.data(), static_cast<int>(size), 0);
  sqlite3_blob_close(blob);
  if (read != SQLITE_OK) fail(failure);
  return data;
}

void SharedObjectStore::save(const std::string& name, const std::string& data) {
  // The same bound as in load(), so that a record accepted here is not refused when it is read
  // back.
  if (data.size() > MAX_RECORD_BYTES) {
    report("the record \"" + name + "\" would hold " + std::to_string(data.size()) +
           " bytes, over the bound of " + std::to_string(MAX_RECORD_BYTES) + "; not written");
  }
  Statement statement(db_,
                      "INSERT INTO records (name, data) VALUES (?1, ?2) "
                      "ON CONFLICT (name) DO UPDATE SET data = excluded.data");
  if (!statement.ok() || !statement.bind(1, name) || !statement.bind(2, data) ||
      statement.step() != SQLITE_DONE) {
    fail("cannot write \"" + name + "\"");
  }
}

void SharedObjectStore::remove(const std::string& name) {
  Statement statement(db_, "DELETE FROM records WHERE name = ?1");
  // Deleting a name that has no row also ends in SQLITE_DONE, so removing an absent record
  // succeeds.
  if (!statement.ok() || !statement.bind(1, name) || statement.step() != SQLITE_DONE) {
    fail("cannot remove \"" + name + "\"");
  }
}

}  // namespace runtime::system
