#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "game/MakeupRecord.h"

namespace game {

// The makeup screen's steps to take back: before each change (a stroke, a colour picked, a
// reset) the screen keeps how everything stood, the latest last, at most LIMIT of them.
class MakeupHistory {
 public:
  static constexpr std::size_t LIMIT = 20;
  static constexpr std::size_t CATEGORIES = 5;

  // How one category's look stood.
  struct LookState {
    int frame = 1;
    std::vector<double> coverage;
    // Each of the look's guides and markings shown.
    std::vector<bool> marks;

    bool operator==(const LookState&) const = default;
  };
  struct Step {
    std::array<LookState, CATEGORIES> looks;
    std::array<int, MakeupRecord::CHOICE_SLOTS> choices{};
    MakeupRecord::Counters painted;
    int pressedNumber = 0;
    bool hint = false;
  };

  // Keeps the step; the oldest goes once LIMIT are kept.
  void push(Step step);
  // The latest step, taken off.
  std::optional<Step> pop();
  void clear() { steps_.clear(); }
  std::size_t size() const { return steps_.size(); }

 private:
  std::deque<Step> steps_;
};

}  // namespace game
