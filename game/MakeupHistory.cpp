/*
 * Holds undo steps in a deque: a 21st push drops the first step, and pop on an empty history gives
 * nullopt.
 */
#include "game/MakeupHistory.h"

#include <utility>

namespace game {

void MakeupHistory::push(Step step) {
  steps_.push_back(std::move(step));
  while (steps_.size() > LIMIT) steps_.pop_front();
}

std::optional<MakeupHistory::Step> MakeupHistory::pop() {
  if (steps_.empty()) return std::nullopt;
  Step step = std::move(steps_.back());
  steps_.pop_back();
  return step;
}

}  // namespace game
