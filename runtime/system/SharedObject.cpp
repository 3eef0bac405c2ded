/*
 * Keeps a named set of fields in memory and stores it as one JSON text. getLocal() finds or makes
 * the object, whose constructor loads the stored text; later changes stay in memory until flush()
 * writes them all, while clear() reaches the store at once.
 */
#include "runtime/system/SharedObject.h"

#include <iostream>
#include <map>
#include <stdexcept>
#include <utility>

#include "runtime/system/Files.h"
#include "runtime/value/Json.h"
#include "runtime/value/JsonError.h"
#include "runtime/value/ValueJson.h"

namespace runtime::system {

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name) {
  if (name.empty()) {
    throw std::invalid_argument("a shared object needs a name");
  }
  std::shared_ptr<SharedObjectStore> store =
      SharedObjectStore::open(Files::storageDirectory() / SharedObjectStore::FILE_NAME);
  // Weak entries let an object go with its last holder; the next request then loads it anew. The
  // store's file is part of the key, so equal names in two stores stay apart.
  static std::map<std::pair<std::filesystem::path, std::string>, std::weak_ptr<SharedObject>> open;
  std::weak_ptr<SharedObject>& entry = open[{store->file(), name}];
  if (std::shared_ptr<SharedObject> existing = entry.lock()) {
    return existing;
  }
  auto object = std::make_shared<SharedObject>(name, std::move(store));
  entry = object;
  return object;
}

SharedObject::SharedObject(std::string name, std::shared_ptr<SharedObjectStore> store)
    : name_(std::move(name)), store_(std::move(store)), data_(value::Value::map()) {
  std::optional<std::string> stored = store_->load(name_);
  if (!stored) {
    return;
  }
  // A damaged record must not stop the app: it starts afresh, as a new record would.
  try {
    // data_ is replaced only by a map. In the other handled cases it remains the empty map set
    // above, which the field methods rely on when they dereference asMap().
    value::Value fields = value::ValueJson::fromJson(value::Json::parse(*stored));
    if (fields.isMap()) {
      data_ = fields;
      return;
    }
    std::cerr << "shared object \"" << name_ << "\" is not a record; starting afresh\n";
  } catch (const value::JsonError& error) {
    std::cerr << "shared object \"" << name_ << "\" is damaged (" << error.what()
              << "); starting afresh\n";
  }
}

// A missing key gives a default Value; hasField() tells it from a stored one.
value::Value SharedObject::field(const std::string& key) const {
  const value::Value::Map& fields = *data_.asMap();
  auto found = fields.find(key);
  return found == fields.end() ? value::Value() : found->second;
}

bool SharedObject::hasField(const std::string& key) const { return data_.asMap()->contains(key); }

void SharedObject::setField(const std::string& key, value::Value value) {
  (*data_.asMap())[key] = std::move(value);
}

void SharedObject::flush() {
  std::string text;
  // The whole text is built before the store is touched, so a field that fails to convert leaves
  // the stored record as it was. dump() throws type_error on invalid UTF-8.
  try {
    text = value::ValueJson::toJson(data_).dump();
  } catch (const nlohmann::json::type_error&) {
    throw std::invalid_argument("shared object \"" + name_ + "\" holds text that is not UTF-8");
  }
  store_->save(name_, text);
}

void SharedObject::clear() {
  data_.asMap()->clear();
  store_->remove(name_);
}

std::string SharedObject::toText() const { return "[SharedObject " + name_ + "]"; }

}  // namespace runtime::system
