#pragma once

#include "core/states/StateManager.h"
#include "flow/states/GameState.h"

namespace Game::States {

// The game's state machine, installed in the root context under its own type.
class GameStateManager : public Core::StateManager<GameState> {};

}  // namespace Game::States
