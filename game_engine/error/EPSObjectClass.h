#pragma once

#include <typeinfo>

#include "game_engine/error/ErrrorPartSubject.h"

namespace runtime::value {
class Object;
}

namespace game_engine::error {

// A subject named by its class ("Class" and the qualified class name) or, for an object, by its
// display name ("Object named") when asked and it is a display object, else by its class
// ("Object of type").
class EPSObjectClass : public ErrrorPartSubject {
 public:
  // is_object false: the class itself is at fault.
  explicit EPSObjectClass(const std::type_info& type);
  explicit EPSObjectClass(const runtime::value::Object& object, bool object_name = false);

  bool is_object() const { return is_object_; }
  bool object_name() const { return object_name_; }

 private:
  bool is_object_;
  bool object_name_;
};

}  // namespace game_engine::error
