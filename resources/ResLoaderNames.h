#pragma once

namespace resources {

// The names of the program's load queues. A name only selects a separate queue: all queues
// behave alike.
struct ResLoaderNames {
  static constexpr const char* BlockUserOperation = "BlockUserOperation";
  static constexpr const char* Background = "Background";
  static constexpr const char* DoubleThreading = "DoubleThreading";
  // The default queue of ResManager::getResAsync.
  static constexpr const char* Double = "double";
};

}  // namespace resources
