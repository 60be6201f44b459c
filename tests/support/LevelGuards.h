#pragma once

#include "enemy/EnemyView.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "units/LevelView.h"

namespace TestSupport {

// The living guard of the level on show nearest `from` on the floor; empty when none is left.
inline Platform::Ref<Game::Enemy::EnemyView> NearestLivingGuard(Platform::Vector2 from) {
  Platform::Ref<Game::Enemy::EnemyView> nearest;
  for (const auto& enemy : Game::LevelView::instance->Enemies)
    if (enemy && enemy->alive() &&
        (!nearest || Platform::Vector2::Distance(from, enemy->Position()) <
                         Platform::Vector2::Distance(from, nearest->Position())))
      nearest = enemy;
  return nearest;
}

}  // namespace TestSupport
