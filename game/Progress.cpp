/*
 * Keeps the finished levels in a set that is filled from shared storage on first use; finished()
 * and finish() both go through load(), so the stored levels are in the set before it is asked or
 * rewritten.
 */
#include "game/Progress.h"

#include <exception>
#include <iostream>

#include "runtime/system/SharedObject.h"
#include "runtime/value/Value.h"

namespace game {

using runtime::value::Value;

Progress::Progress() = default;

Progress::~Progress() = default;

void Progress::load() {
  if (loaded_) return;
  // Set before the attempt, so a failed open is not tried again: record_ stays null and the set
  // alone serves this run.
  loaded_ = true;
  try {
    record_ = runtime::system::SharedObject::getLocal(RECORD);
  } catch (const std::exception& e) {
    std::cerr << "the game's progress cannot be kept: " << e.what() << "\n";
    return;
  }
  const Value levels = record_->field(FINISHED);
  if (!levels.isList()) return;
  for (const Value& level : *levels.asList()) {
    if (level.isNumeric()) finished_.insert(static_cast<int>(level.toInteger()));
  }
}

bool Progress::finished(int level) {
  load();
  return finished_.contains(level);
}

void Progress::finish(int level) {
  // The field is rewritten whole, so the stored levels must be in the set first: with 1 and 2
  // stored, finishing 3 writes 1, 2, 3. Finishing 2 again writes nothing.
  load();
  if (!finished_.insert(level).second || !record_) return;
  Value levels = Value::list();
  for (int done : finished_) levels.asList()->push_back(Value(done));
  record_->setField(FINISHED, levels);
  try {
    record_->flush();
  } catch (const std::exception& e) {
    std::cerr << "the game's progress cannot be kept: " << e.what() << "\n";
  }
}

}  // namespace game
