#pragma once

#include "core/states/State.h"

namespace Game::Player::States {

// A phase of the player: free to move, or striking.
class PlayerState : public Core::State {};

}  // namespace Game::Player::States
