#pragma once

#include "core/injection/Inject.h"
#include "enemy/nodes/Node.h"
#include "platform/scene/Ref.h"

namespace Game {
class GameManager;
class GameView;
namespace Config {
class GameConfig;
}
}  // namespace Game

namespace Game::Enemy {

class EnemyController;

// Fires a pooled bullet at where the enemy last saw the player and, when it arrives, hurts the
// player only if the cone still sees him.
class DamagePlayerNode : public Node {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&DamagePlayerNode::_enemyController)
        .Private(&DamagePlayerNode::_gameManager)
        .Private(&DamagePlayerNode::_gameView)
        .Private(&DamagePlayerNode::_gameConfig);
  }

  void Enter(Platform::Animator& controller, const Platform::AnimatorStateInfo& state, int layer) override;
  void Dispose() override {}
  void Process() override;
  void InjectWith(Injection::Injector& injector) override;

 private:
  bool SeesPlayer() const;

  EnemyController* _enemyController = nullptr;
  GameManager* _gameManager = nullptr;
  Platform::Ref<GameView> _gameView;
  Config::GameConfig* _gameConfig = nullptr;
  float _endTime = 0;
};

}  // namespace Game::Enemy
