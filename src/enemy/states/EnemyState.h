#pragma once

#include "core/states/State.h"

namespace Game::Enemy::States {

// A phase of an enemy; its state manager takes enemy states only.
class EnemyState : public Core::State {};

}  // namespace Game::Enemy::States
