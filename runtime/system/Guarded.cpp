#include "runtime/system/Guarded.h"

#include <exception>
#include <iostream>

namespace runtime::system {

void runGuarded(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    std::cerr << "uncaught error: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "uncaught error: unknown exception\n";
  }
}

}  // namespace runtime::system
