/*
 * Writes each message as one console line and remembers in the services context whether the
 * engine's separator has gone out; messages that go straight to write() neither check nor set that
 * flag.
 */
#include "game_engine/core/Messenger.h"

#include "resources/Console.h"
#include "runtime/services/ServicesContext.h"

namespace game_engine::core {

namespace {

struct Separator {
  bool written = false;
};

}  // namespace

bool& Messenger::separatorFlag() {
  return runtime::services::ServicesContext::state<Separator>().written;
}

bool Messenger::separatorWritten() { return separatorFlag(); }

void Messenger::write(Output, std::string_view from, const std::string& text) {
  // Both outputs are the trace here (see the class comment).
  resources::Console::write("[" + std::string(from) + "] Message: " + text);
}

void Messenger::writeFromEngine(Output output, const std::string& text) {
  // The first engine message gives two lines, the separator and its own; later ones give one.
  if (!separatorFlag()) {
    separatorFlag() = true;
    resources::Console::write(SEPARATOR);
  }
  write(output, ENGINE, text);
}

}  // namespace game_engine::core
