#pragma once

#include "game_engine/entity/Entity.h"

namespace engine_demo {

// Bella, the bunny ballerina: steps left and right, hops, curtsies and twirls, each move played
// on her timeline and ending back on her standing frame.
class Dancer : public game_engine::entity::Entity {
 public:
  static constexpr double STEP = 30;
  static constexpr double LEFT_EDGE = 90;
  static constexpr double RIGHT_EDGE = 710;

  // One step, facing the way she goes; she stays on the stage.
  void step(int direction);
  void twirl() { perform("twirl"); }
  void hop() { perform("hop"); }
  void curtsy() { perform("curtsy"); }
  bool dancing() const { return isPlaying(); }

 protected:
  void construct() override;

 private:
  void perform(const char* move);
};

}  // namespace engine_demo
