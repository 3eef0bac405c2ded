/*
 * Builds the event by moving its arguments into the public fields, and clones it with the copy
 * constructor, so a clone has its own path, people and reason.
 */
#include "runtime/extensions/SocialShareEvent.h"

namespace runtime::extensions {

SocialShareEvent::SocialShareEvent(std::string type, std::string graphPath,
                                   std::vector<std::string> people, std::string reason)
    : Event(std::move(type)),
      graphPath(std::move(graphPath)),
      people(std::move(people)),
      reason(std::move(reason)) {}

std::shared_ptr<events::Event> SocialShareEvent::clone() const {
  return std::make_shared<SocialShareEvent>(*this);
}

}  // namespace runtime::extensions
