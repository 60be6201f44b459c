#pragma once

#include "core/states/State.h"

namespace Game::States {

// A phase of the game's cycle of loading, playing and unloading levels.
class GameState : public Core::State {};

}  // namespace Game::States
