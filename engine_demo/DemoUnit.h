#pragma once

#include <string>

#include "game_engine/core/Messenger.h"
#include "game_engine/unit/Unit.h"

namespace engine_demo {

// One screen of the engine demo: a unit that knows which screen comes next and by which
// transition, and says in the trace when its buttons come on.
class DemoUnit : public game_engine::unit::Unit {
 public:
  DemoUnit(std::string next, std::string transitionName);

 protected:
  void construct() override;
  void transitionDone() override;

 private:
  std::string next_;
  std::string transition_;
  game_engine::core::Messenger messenger_{"DemoUnit"};
};

}  // namespace engine_demo
