/*
 * Builds events that own their text, so a clone's text can change without affecting the original.
 */
#include "runtime/events/TextEvent.h"

namespace runtime::events {

TextEvent::TextEvent(std::string type, bool bubbles, bool cancelable, std::string text)
    : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

std::shared_ptr<Event> TextEvent::clone() const { return std::make_shared<TextEvent>(*this); }

}  // namespace runtime::events
