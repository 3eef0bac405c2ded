/*
 * Stores the class name and the factory that make() calls.
 */
#include "kit/services/SoundClass.h"

namespace kit::services {

SoundClass::SoundClass(std::string name, Factory factory)
    : name_(std::move(name)), factory_(std::move(factory)) {}

}  // namespace kit::services
