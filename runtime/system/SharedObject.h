#pragma once

#include <memory>
#include <string>

#include "runtime/system/SharedObjectStore.h"
#include "runtime/value/Object.h"
#include "runtime/value/Value.h"

namespace runtime::system {

// A named record of local shared storage: its fields live in data(), a map value, and flush()
// writes them to the storage directory's store at once. getLocal() hands out one object per
// name while it is in use, so every holder sees the same fields.
class SharedObject : public value::Object {
 public:
  // Opens the record of that name in the storage directory's store, empty when new. Throws
  // std::invalid_argument for an empty name and std::runtime_error when the store fails.
  static std::shared_ptr<SharedObject> getLocal(const std::string& name);

  SharedObject(std::string name, std::shared_ptr<SharedObjectStore> store);

  const std::string& name() const { return name_; }
  // The fields, a map value; change them in place and flush().
  const value::Value& data() const { return data_; }
  value::Value field(const std::string& key) const;
  bool hasField(const std::string& key) const;
  void setField(const std::string& key, value::Value value);

  // Writes the fields now. Throws std::invalid_argument for a field that cannot be stored (a
  // function or object) and std::runtime_error when the write fails; the stored record is
  // then unchanged.
  void flush();
  // Empties the fields and deletes the stored record.
  void clear();

  std::string toText() const override;

 private:
  std::string name_;
  std::shared_ptr<SharedObjectStore> store_;
  value::Value data_;
};

}  // namespace runtime::system
