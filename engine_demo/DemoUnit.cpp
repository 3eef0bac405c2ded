/*
 * Hands the two names given to the constructor on to the base unit's next_frame and transition,
 * after Unit::construct has run.
 */
#include "engine_demo/DemoUnit.h"

namespace engine_demo {

DemoUnit::DemoUnit(std::string next, std::string transitionName)
    : next_(std::move(next)), transition_(std::move(transitionName)) {}

void DemoUnit::construct() {
  Unit::construct();
  next_frame = next_;
  transition = transition_;
}

void DemoUnit::transitionDone() { messenger_.show("screen", name(), "ready, buttons on"); }

}  // namespace engine_demo
