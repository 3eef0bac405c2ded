/*
 * Checks that named records survive in an SQLite store, and what happens when a record or the
 * whole store cannot be used. A test sets fields, flushes, lets go of the object and asks for the
 * name again; letting go matters, because a name still held returns the same object without
 * reading the store. Some tests change the database file directly between those steps to imitate
 * damage. Diagnostics lines are collected to check that a problem is said, and said once. The last
 * test covers the JSON conversion on its own.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"
#include "runtime/system/SharedObject.h"
#include "runtime/value/ValueJson.h"
#include "tests/runtime/system/TempDirectory.h"

namespace runtime::system {
namespace {

using value::Value;

class SharedObjectTest : public ::testing::Test {
 protected:
  // Every test gets its own storage folder, so no record written by one is seen by another.
  void SetUp() override { Files::setStorageDirectory(temp.path() / "storage"); }
  void TearDown() override { Files::setStorageDirectory({}); }
  TempDirectory temp;
};

TEST_F(SharedObjectTest, ARecordFlushedBeforeAKillIsThereAtTheNextStart) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // This test first asks for a record after the fork, in each process separately: an SQLite
  // connection must not be carried across a fork.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child writes the launch record, says so, and waits to be killed.
    close(ready[0]);
    std::shared_ptr<SharedObject> record = SharedObject::getLocal("com.quilo7.analysis7");
    record->setField("newUser", true);
    record->setField("playTimes", 3);
    record->setField("cachePlayTimes", 2);
    // The flush comes before the byte is sent, so the parent cannot kill the child until the
    // record is stored.
    record->flush();
    char done = 'w';
    (void)!write(ready[1], &done, 1);
    // The child must never leave this loop, or it would carry on as a second test runner.
    for (;;) {
      pause();
    }
  }
  close(ready[1]);
  char signal = 0;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  std::shared_ptr<SharedObject> record = SharedObject::getLocal("com.quilo7.analysis7");
  EXPECT_EQ(record->field("newUser"), Value(true));
  // Checked apart from the value, since a count that came back as a floating-point number would be
  // a change of type.
  EXPECT_TRUE(record->field("playTimes").isInteger());
  EXPECT_EQ(record->field("playTimes"), Value(3));
  EXPECT_EQ(record->field("cachePlayTimes"), Value(2));
}

TEST_F(SharedObjectTest, OneObjectPerNameWhileInUse) {
  std::shared_ptr<SharedObject> first = SharedObject::getLocal("game");
  first->setField("level", 2);
  EXPECT_EQ(SharedObject::getLocal("game"), first);
  EXPECT_NE(SharedObject::getLocal("other"), first);
  first.reset();
  // Unflushed changes die with the last holder; a fresh object reads the store.
  EXPECT_FALSE(SharedObject::getLocal("game")->hasField("level"));
}

TEST_F(SharedObjectTest, ValuesRoundTripThroughTheStore) {
  Value nested = Value::map(
      {{"list", Value::list({1, 2.5, "三", nullptr, false})}, {"inner", Value::map({{"x", -7}})}});
  {
    // The inner block drops the only holder, so the reads below come from the store and not from
    // memory.
    std::shared_ptr<SharedObject> record = SharedObject::getLocal("values");
    record->setField("nested", nested);
    // A whole-valued number must not turn into an integer on its way through the text form.
    record->setField("whole", 2.0);
    // A double cannot hold this value exactly, so it survives only if integers are kept as
    // integers all the way.
    record->setField("big", INT64_MAX);
    record->flush();
  }
  std::shared_ptr<SharedObject> record = SharedObject::getLocal("values");
  Value read = record->field("nested");
  ASSERT_TRUE(read.isMap());
  const Value::List& list = *read.asMap()->at("list").asList();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_TRUE(list[0].isInteger());
  EXPECT_EQ(list[1], Value(2.5));
  EXPECT_EQ(list[2], Value("三"));
  EXPECT_TRUE(list[3].isNone());
  EXPECT_EQ(list[4], Value(false));
  EXPECT_EQ(read.asMap()->at("inner").asMap()->at("x"), Value(-7));
  EXPECT_TRUE(record->field("whole").isNumber());
  EXPECT_EQ(record->field("big").asInteger(), INT64_MAX);
}

TEST_F(SharedObjectTest, NamesAreDataNotSql) {
  // Pasted into a statement, this name would end the string and drop the table, and "plain" would
  // be lost with it. Both records reading back shows that the name is handled as a value.
  const std::string hostile = "x'); DROP TABLE records; --";
  {
    std::shared_ptr<SharedObject> record = SharedObject::getLocal(hostile);
    record->setField("a", 1);
    record->flush();
    std::shared_ptr<SharedObject> plain = SharedObject::getLocal("plain");
    plain->setField("b", 2);
    plain->flush();
  }
  EXPECT_EQ(SharedObject::getLocal(hostile)->field("a"), Value(1));
  EXPECT_EQ(SharedObject::getLocal("plain")->field("b"), Value(2));
  EXPECT_THROW(SharedObject::getLocal(""), std::invalid_argument);
}

TEST_F(SharedObjectTest, WhatCannotBeStoredFailsTheFlushAndKeepsTheOldRecord) {
  {
    std::shared_ptr<SharedObject> record = SharedObject::getLocal("r");
    record->setField("kept", "yes");
    record->flush();
    // A function has no stored form, so the flush throws; the record flushed before stays as it
    // was.
    record->setField("callback", Value(Value::Function([](const auto&) { return Value(); })));
    EXPECT_THROW(record->flush(), std::invalid_argument);
    // The function is taken out first, so that the second failure can come only from the list that
    // holds itself.
    record->setField("callback", Value());
    Value loop = Value::list();
    loop.asList()->push_back(loop);  // holds itself
    record->setField("loop", loop);
    EXPECT_THROW(record->flush(), std::invalid_argument);
    // Emptying the list breaks the cycle of references, which would otherwise keep it alive for
    // good.
    loop.asList()->clear();
  }
  std::shared_ptr<SharedObject> record = SharedObject::getLocal("r");
  EXPECT_EQ(record->field("kept"), Value("yes"));
  EXPECT_FALSE(record->hasField("loop"));
}

TEST_F(SharedObjectTest, ClearRemovesTheStoredRecord) {
  {
    std::shared_ptr<SharedObject> record = SharedObject::getLocal("gone");
    record->setField("a", 1);
    record->flush();
    // No flush follows: clear() by itself removes both the fields in memory and the stored row.
    record->clear();
    EXPECT_FALSE(record->hasField("a"));
  }
  EXPECT_FALSE(SharedObject::getLocal("gone")->hasField("a"));
}

TEST_F(SharedObjectTest, ADamagedRecordStartsAfresh) {
  {
    std::shared_ptr<SharedObject> record = SharedObject::getLocal("damaged");
    record->setField("a", 1);
    record->flush();
  }
  std::filesystem::path file = temp.path() / "storage" / SharedObjectStore::FILE_NAME;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The database stays valid and only this row's text is cut off in the middle, so the damage
  // concerns one record, not the store.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE records SET data = '{\"a\": [[[' WHERE name = 'damaged'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  std::shared_ptr<SharedObject> record = SharedObject::getLocal("damaged");
  EXPECT_FALSE(record->hasField("a"));
  record->setField("b", 2);
  // The damaged row must not stand in the way of writing the record again.
  record->flush();
}

// One record holds a bounded amount: a larger one is said and neither written nor read whole.
TEST_F(SharedObjectTest, ARecordOverTheBoundIsRefusedAndSaid) {
  std::vector<std::string> said;
  Diagnostics::reset();
  Diagnostics::setRecorder([&said](const std::string& line) { said.push_back(line); });
  {
    std::shared_ptr<SharedObject> record = SharedObject::getLocal("big");
    record->setField("kept", "yes");
    record->flush();
    // The string alone reaches the bound, and the field names and JSON punctuation around it push
    // the record over.
    record->setField("picture", std::string(SharedObjectStore::MAX_RECORD_BYTES, 'x'));
    EXPECT_THROW(record->flush(), std::runtime_error);
  }
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("\"big\" would hold"), std::string::npos) << said[0];
  // This temporary holder is gone at the end of the statement, so the getLocal further down reads
  // the store again and meets the changed row.
  EXPECT_EQ(SharedObject::getLocal("big")->field("kept"), Value("yes"));

  // Written behind the app's back, it is not read, and the record starts afresh.
  std::filesystem::path file = temp.path() / "storage" / SharedObjectStore::FILE_NAME;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // hex() writes two digits for each byte, so 600000 zero bytes give 1200000 characters; the 7
  // before and 2 after them make the 1200009 bytes reported below.
  ASSERT_EQ(sqlite3_exec(db,
                         "UPDATE records SET data = '{\"a\": \"' || hex(zeroblob(600000)) || "
                         "'\"}' WHERE name = 'big'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  std::shared_ptr<SharedObject> record = SharedObject::getLocal("big");
  EXPECT_FALSE(record->hasField("a"));
  ASSERT_EQ(said.size(), 2u);
  EXPECT_NE(said[1].find("\"big\" holds 1200009 bytes"), std::string::npos) << said[1];
  record->setField("b", 2);
  record->flush();
  // The recorder refers to a local list, so it is removed before that list goes out of scope.
  Diagnostics::setRecorder({});
  Diagnostics::reset();
}

TEST_F(SharedObjectTest, AnUnusableStorageDirectoryIsAnErrorSaidOnce) {
  std::vector<std::string> said;
  Diagnostics::setRecorder([&said](const std::string& line) { said.push_back(line); });
  Files::write(temp.path() / "file", "x");
  // The parent of this folder is a plain file, so the folder cannot be created.
  Files::setStorageDirectory(temp.path() / "file" / "storage");
  EXPECT_THROW(SharedObject::getLocal("any"), std::runtime_error);
  // Each call throws, but only the first says so in Diagnostics, as the single line checked below
  // shows.
  EXPECT_THROW(SharedObject::getLocal("any"), std::runtime_error);
  Diagnostics::setRecorder({});
  Diagnostics::reset();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find((temp.path() / "file").string()), std::string::npos) << said[0];
}

// A store that nothing could persist in is moved aside, once, and a fresh one takes its place.
TEST_F(SharedObjectTest, ADamagedStoreIsKeptAsideAndStartedAfresh) {
  const std::filesystem::path file = temp.path() / "storage" / SharedObjectStore::FILE_NAME;
  {
    std::shared_ptr<SharedObject> record = SharedObject::getLocal("r");
    record->setField("a", 1);
    record->flush();
  }
  // Read after the block has let go of the record, to serve as the source of the truncated case.
  const std::string healthy = Files::read(file).toBytesString();
  const std::string wrongSchema = [&] {
    const std::filesystem::path other = temp.path() / "other.sqlite3";
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    // A sound database whose records table lacks the name and data columns: it opens, but nothing
    // can be stored in it.
    sqlite3_exec(db, "CREATE TABLE records (key INTEGER, value BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return Files::read(other).toBytesString();
  }();
  // Three depths of damage: not a database at all, a file that begins like a healthy store but
  // lacks its later part, and a readable one with the wrong columns.
  const std::map<std::string, std::string> damages = {
      {"random bytes", std::string(3000, '\x5A')},
      {"truncated", healthy.substr(0, healthy.size() / 2 + 100)},
      {"wrong schema", wrongSchema},
  };
  for (const auto& [kind, bytes] : damages) {
    std::vector<std::string> said;
    Diagnostics::setRecorder([&said](const std::string& line) { said.push_back(line); });
    // Nobody holds the record at this point, so the next getLocal has to face the replaced file.
    Files::write(file, bytes);
    {
      std::shared_ptr<SharedObject> record = SharedObject::getLocal("r");
      EXPECT_FALSE(record->hasField("a")) << kind;
      record->setField("b", 2);
      record->flush();
    }
    // Asked for again after the holder is gone, so this shows that the fresh store really
    // persists.
    EXPECT_EQ(SharedObject::getLocal("r")->field("b"), Value(2)) << kind;
    // The file set aside keeps the damaged bytes unchanged, and each round's copy takes the place
    // of the one before.
    EXPECT_EQ(Files::read(file.string() + SharedObjectStore::DAMAGED_SUFFIX).toBytesString(), bytes)
        << kind;
    // The second getLocal finds a working store and adds no further line.
    EXPECT_EQ(said.size(), 1u) << kind;
    Diagnostics::setRecorder({});
    Diagnostics::reset();
  }
}

TEST(ValueJson, KeepsIntegersApartFromNumbers) {
  EXPECT_EQ(value::ValueJson::toJson(Value::list({1, 1.0, 1.5})).dump(), "[1,1.0,1.5]");
  // The last number is 2^64 - 1, beyond the signed 64-bit range, so it becomes a floating-point
  // number rather than wrapping to a negative integer.
  Value back = value::ValueJson::fromJson(nlohmann::json::parse("[1, 1.0, 18446744073709551615]"));
  EXPECT_TRUE(back.asList()->at(0).isInteger());
  EXPECT_TRUE(back.asList()->at(1).isNumber());
  EXPECT_TRUE(back.asList()->at(2).isNumber());
  // JSON has no way to write NaN, so null stands for it and the value does not come back as a
  // number.
  EXPECT_TRUE(value::ValueJson::toJson(Value(std::nan(""))).is_null());
}

}  // namespace
}  // namespace runtime::system
