/*
 * Plays a driver script against a host, one command at a time and in file order. Each command is
 * read from the script just as its turn comes, and step() turns it into a call on the host, its
 * input router, a dialog or the screenshot writer. Instance paths are looked up when the command
 * runs, so they see the display tree as earlier commands left it. Waits and checks share one
 * condition test, and failures found here leave as DriverError, prefixed with the place in the
 * script.
 */
#include "runtime/driver/Driver.h"

#include <cmath>
#include <stdexcept>

#include "runtime/driver/DriverError.h"
#include "runtime/driver/InstanceFinder.h"
#include "runtime/driver/shownText.h"
#include "runtime/render/PngEncoder.h"
#include "runtime/system/Files.h"
#include "runtime/system/KeyMap.h"
#include "runtime/system/NativeDialog.h"
#include "runtime/system/Player.h"
#include "runtime/system/TerminationSignals.h"

namespace runtime::driver {

namespace {

using Kind = DriverCommand::Kind;
using Condition = DriverCommand::Condition;

}  // namespace

// The host is kept by reference and must outlive the driver. The output folder is not created
// until the first shot.
Driver::Driver(system::Host& host, std::filesystem::path outDirectory)
    : host_(host), out_(std::move(outDirectory)) {}

std::optional<int> Driver::run(const DriverScript& script) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    // Asked before every command, so nothing more is sent to a program that has ended. A code set
    // by the last command is picked up by the return after the loop.
    if (const auto code = host_.exitCode()) return code;
    const DriverCommand command = script.command(i);
    if (command.kind == Kind::QUIT) break;
    step(script, command);
  }
  return host_.exitCode();
}

// The picture is encoded before the disk is touched, so a failed encoding leaves no folder behind.
// An earlier shot of the same name is replaced.
std::filesystem::path Driver::shot(const std::string& name) {
  const auto bytes = render::PngEncoder::encode(host_.player().picture());
  std::filesystem::create_directories(out_);
  const std::filesystem::path file = out_ / (name + ".png");
  system::Files::replace(file, std::span<const std::uint8_t>(bytes));
  return file;
}

// Plain coordinates pass through unchecked. A path gives the centre of the object's present bounds
// plus the path's offset: bounds at 100,50 sized 40x20 with offset 5,0 give 125,60.
geom::Point Driver::point(const DriverScript& script, const DriverCommand& command,
                          const ScriptPosition& position) {
  if (!position.path) return {position.x, position.y};
  const InstanceFinder finder(host_.player().stage());
  std::string why;
  const auto object = finder.find(*position.path, why);
  if (!object) throw DriverError(script.where(command) + why);
  // The finder falls back to hidden instances, so finding an object does not mean it can be
  // pointed at.
  if (!InstanceFinder::isShown(*object)) {
    throw DriverError(script.where(command) + shownText(position.path->text) + " is not visible");
  }
  return finder.centre(*object, *position.path);
}

// Callers may read `why` only after a false result, since some cases fill it in before they know
// the answer. When the object is not found, the finder's own message stands.
bool Driver::holds(const DriverCommand& command, std::string& why) {
  const InstanceFinder finder(host_.player().stage());
  const auto object = finder.find(command.path, why);
  const std::string path = shownText(command.path.text);
  switch (command.condition) {
    case Condition::EXISTS:
      return object != nullptr;
    case Condition::MISSING:
      why = path + " exists";
      return object == nullptr;
    case Condition::VISIBLE:
      if (object && !InstanceFinder::isShown(*object)) why = path + " is not visible";
      return object && InstanceFinder::isShown(*object);
    case Condition::HIDDEN:
      why = path + " is visible";
      // An object that does not exist counts as hidden.
      return !object || !InstanceFinder::isShown(*object);
    case Condition::FRAME: {
      if (!object) return false;
      const auto frame = InstanceFinder::frameOf(*object);
      if (!frame) {
        why = path + " is not a timeline clip";
        return false;
      }
      why = path + " shows frame " + std::to_string(*frame);
      return *frame == command.frame;
    }
  }
  return false;
}

// The condition is tested before any time passes, so one that already holds costs no frame. Time
// is measured on the player's loop clock.
void Driver::until(const DriverScript& script, const DriverCommand& command) {
  const double start = host_.player().loop().clock().nowMs();
  std::string why;
  while (!holds(command, why)) {
    // A run ended from outside stops waiting; it has not failed.
    if (system::TerminationSignals::exitCode()) return;
    const double waited = host_.player().loop().clock().nowMs() - start;
    // A program that exits during the wait fails the step even before the limit. If frames took 40
    // ms, a limit of 100 would fail after 120 ms, at the first test past it.
    if (waited >= command.withinMs || host_.exitCode()) {
      throw DriverError(script.where(command) + why + " after " +
                        std::to_string(static_cast<long long>(std::lround(waited))) + " ms");
    }
    host_.advanceFrames(1);
  }
}

void Driver::step(const DriverScript& script, const DriverCommand& command) {
  system::InputRouter& input = host_.player().input();
  switch (command.kind) {
    case Kind::FRAMES:
      host_.advanceFrames(command.count);
      break;
    case Kind::MS:
      host_.advanceMs(command.ms);
      break;
    case Kind::UNTIL:
      until(script, command);
      break;
    case Kind::EXPECT: {
      std::string why;
      if (!holds(command, why)) throw DriverError(script.where(command) + why);
      break;
    }
    case Kind::DOWN:
      input.pointerDown(point(script, command, command.position));
      break;
    case Kind::MOVE:
      input.pointerMove(point(script, command, command.position));
      break;
    case Kind::UP:
      input.pointerUp(point(script, command, command.position));
      break;
    case Kind::TAP: {
      // Looked up once, so a press that moves the object does not move the release.
      const geom::Point at = point(script, command, command.position);
      input.pointerDown(at);
      input.pointerUp(at);
      break;
    }
    case Kind::DRAG: {
      const geom::Point from = point(script, command, command.position);
      // Both ends are fixed before the press; a target that moves during the drag is not followed.
      const geom::Point to = point(script, command, command.to);
      input.pointerDown(from);
      // One frame between moves, as a hand would take.
      for (int i = 1; i <= command.steps; ++i) {
        host_.advanceFrames(1);
        // Runs from 1/steps to exactly 1: from 0,0 to 100,50 in 4 steps the moves go to 25,12.5,
        // then 50,25, then 75,37.5, then 100,50. The parser keeps steps at 1 or more, so the
        // division is sound.
        const double f = static_cast<double>(i) / command.steps;
        input.pointerMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
      }
      input.pointerUp(to);
      break;
    }
    case Kind::KEY:
      input.keyDown(command.keyCode, system::KeyMap::charCodeOf(command.keyCode));
      break;
    case Kind::KEYUP:
      input.keyUp(command.keyCode, system::KeyMap::charCodeOf(command.keyCode));
      break;
    case Kind::ANSWER:
      try {
        system::NativeDialog::answer(static_cast<int>(command.count));
      } catch (const std::runtime_error& e) {
        throw DriverError(script.where(command) + e.what());
      }
      break;
    case Kind::SHOT:
      try {
        shot(command.name);
      } catch (const std::exception& e) {
        throw DriverError(script.where(command) + e.what());
      }
      break;
    // run() stops at quit before calling step(), so this case only completes the switch.
    case Kind::QUIT:
      break;
  }
}

}  // namespace runtime::driver
