/*
 * Stores the name and the instance test that the inline methods of GuiClass use.
 */
#include "kit/services/GuiClass.h"

namespace kit::services {

GuiClass::GuiClass(std::string name, Test test) : name_(std::move(name)), test_(std::move(test)) {}

}  // namespace kit::services
