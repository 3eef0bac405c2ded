/*
 * Gives the interface's virtual destructor its one out-of-line definition.
 */
#include "runtime/display/SymbolSource.h"

namespace runtime::display {

SymbolSource::~SymbolSource() = default;

}  // namespace runtime::display
