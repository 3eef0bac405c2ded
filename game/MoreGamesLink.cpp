/*
 * Ties the button to the portal link of the screen it is clicked on, by turning the root's current
 * frame into a content value at the moment of the click.
 */
#include "game/MoreGamesLink.h"

#include <array>

#include "game/GameRoot.h"

namespace game {

namespace {

// The content values of the root's frames 2 to 8.
constexpr std::array<std::string_view, GameRoot::FRAMES - 1> SCREEN_CONTENT = {
    "titlescreen", "storyline",         "level_select",   "makeup",
    "dressup",     "thumbs_transition", "buttonEndscreen"};

}  // namespace

MoreGamesLink::MoreGamesLink() {
  linkAt(1, "logo3", [this] {
    clickSound();
    const GameRoot* root = GameRoot::of(*this);
    // Without a root, frame 0 is asked for, which names no screen, so the earlier address is used.
    const auto content = contentOf(root ? root->currentFrame() : 0);
    follow(content ? std::optional(portalAddress("/", *content)) : address());
  });
}

std::optional<std::string_view> MoreGamesLink::contentOf(int rootFrame) {
  if (rootFrame < GameRoot::TITLE || rootFrame > GameRoot::FRAMES) return std::nullopt;
  return SCREEN_CONTENT[static_cast<std::size_t>(rootFrame - GameRoot::TITLE)];
}

}  // namespace game
