/*
 * Turns a type_info into a readable qualified name through the C++ ABI demangler, with the raw
 * name as fallback.
 */
#include "game_engine/util/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "runtime/value/Object.h"

namespace game_engine::util {

std::string ClassName::of(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, so free must release the buffer.
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

std::string ClassName::of(const runtime::value::Object& object) { return of(typeid(object)); }

}  // namespace game_engine::util
