/*
 * Hands each diagnostic line to one process-wide sink, or to the standard output, flushed line by
 * line, while that sink is empty.
 */
#include "resources/Console.h"

#include <iostream>

namespace resources {

namespace {

Console::Sink& sink() {
  static Console::Sink current;
  return current;
}

}  // namespace

void Console::write(std::string_view line) {
  if (sink()) {
    sink()(line);
  } else {
    std::cout << line << std::endl;
  }
}

void Console::setSink(Sink next) { sink() = std::move(next); }

}  // namespace resources
