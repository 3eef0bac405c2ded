#pragma once

namespace game_engine::core {

// Names every class of the engine whose objects can be looked up by class name (Util's
// creatObjectByClassName, Container::getChildByType), so that they are known from start-up and
// not only once something made one. The program calls it, with the names of the game's own
// classes, before any content loads.
class EngineClasses {
 public:
  EngineClasses() = delete;

  static void registerAll();
};

}  // namespace game_engine::core
