#pragma once

#include <string>

namespace Platform {
class Engine;
}  // namespace Platform

// What the windowed game shows when a content file fails to load during play: the error in the
// player's face over everything else, instead of a transition that never opens. Tool runs end
// with exit 2 instead.
void ShowContentError(Platform::Engine& engine, const std::string& message);
