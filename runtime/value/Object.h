#pragma once

#include <string>

namespace runtime::value {

// Base of every object a Value can refer to. Polymorphic so that holders can
// recover the concrete type with std::dynamic_pointer_cast.
class Object {
 public:
  virtual ~Object();

  // The text form used when a value holding this object is converted to text.
  virtual std::string toText() const;
};

}  // namespace runtime::value
