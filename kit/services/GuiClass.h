#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/value/Object.h"

namespace kit::services {

// A class of user-interface objects that sounds can be bound to: its name and the test of
// whether an object is one of its instances (subclasses included).
class GuiClass : public runtime::value::Object {
 public:
  using Test = std::function<bool(const runtime::value::Object&)>;

  GuiClass(std::string name, Test test);

  template <class T>
  static std::shared_ptr<GuiClass> of(std::string name) {
    return std::make_shared<GuiClass>(std::move(name), [](const runtime::value::Object& object) {
      const runtime::value::Object* candidate = &object;
      return dynamic_cast<const T*>(candidate) != nullptr;
    });
  }

  const std::string& name() const { return name_; }
  bool isInstance(const runtime::value::Object& object) const { return test_ && test_(object); }
  std::string toText() const override { return "[class " + name_ + "]"; }

 private:
  std::string name_;
  Test test_;
};

}  // namespace kit::services
