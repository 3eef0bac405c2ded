#pragma once

namespace kit::promotion {

// Registers the promotion kit's timeline classes (the gift box).
void registerClasses();

}  // namespace kit::promotion
