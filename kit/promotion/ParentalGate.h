#pragma once

#include <array>
#include <functional>
#include <memory>

#include "runtime/display/ResizeFollower.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Lifetime.h"

namespace runtime::display {
class TextField;
}

namespace kit::promotion {

// The grown-up's question asked before the app is left for a store page or a web page, when
// the parentalGate setting is "1": three digits named in words, to be tapped in that order on
// a keypad of nine. A young child tapping at random gets through about once in five hundred
// tries; one wrong tap, or the close button, leaves the player in the app. It covers the whole
// screen, and is laid out again when the screen changes size.
class ParentalGate : public runtime::display::Sprite {
 public:
  static constexpr int DIGITS = 3;
  static constexpr double KEY_SIZE = 64;

  // Runs `leave` at once when the setting is off; otherwise puts a gate on top of the stage of
  // `from` that runs it once the answer is right (nothing when `from` is off the stage).
  static void ask(const runtime::display::DisplayObject& from, std::function<void()> leave);
  // The same whatever the setting: for what a grown-up must allow every time.
  static void askAlways(const runtime::display::DisplayObject& from, std::function<void()> pass);
  // The gate showing, if any.
  static std::shared_ptr<ParentalGate> showing();

  explicit ParentalGate(std::array<int, DIGITS> challenge, std::function<void()> leave);

  // The digits to tap, in order.
  const std::array<int, DIGITS>& challenge() const { return challenge_; }
  void close();

 private:
  // Over the whole screen of `stage`, which it is on.
  void layOut(runtime::display::Stage& stage);
  // The card with the question, its keypad and its close button, at its own size.
  std::shared_ptr<runtime::display::Sprite> buildCard();
  void press(int digit);

  std::array<int, DIGITS> challenge_;
  std::function<void()> leave_;
  int answered_ = 0;
  std::shared_ptr<runtime::display::Sprite> card_;
  runtime::display::ResizeFollower follower_;
  runtime::events::Lifetime lifetime_;
};

}  // namespace kit::promotion
