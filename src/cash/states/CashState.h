#pragma once

#include "core/states/State.h"

namespace Game::Cash::States {

// A phase of one cash piece: scattering, idle, flying to the player.
class CashState : public Core::State {};

}  // namespace Game::Cash::States
