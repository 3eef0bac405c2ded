#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/media/Sound.h"
#include "runtime/value/Object.h"

namespace kit::services {

// A sound class as a sound source: every play makes a new sound of it.
class SoundClass : public runtime::value::Object {
 public:
  using Factory = std::function<std::shared_ptr<runtime::media::Sound>()>;

  SoundClass(std::string name, Factory factory);

  const std::string& name() const { return name_; }
  std::shared_ptr<runtime::media::Sound> make() const { return factory_ ? factory_() : nullptr; }
  std::string toText() const override { return "[class " + name_ + "]"; }

 private:
  std::string name_;
  Factory factory_;
};

}  // namespace kit::services
