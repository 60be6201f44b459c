#pragma once

#include "core/Timer.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "enemy/EnemyView.h"
#include "enemy/nodes/Node.h"
#include "enemy/states/EnemyState.h"
#include "platform/scene/Ref.h"
#include "units/GameManager.h"
#include "units/GameView.h"

namespace Game::Enemy {
class EnemyController;
}

namespace Game::Enemy::States {

// An enemy while it lives. Every POST_TICK it asks its cone whether the player is seen, records
// where he was, tells the view, and drives the behaviour node its graph is in. Nodes announce
// themselves through the view as their states are entered; this state injects each from the
// enemy's own scope and disposes it exactly once: at the first POST_TICK at which it is completed,
// when the next node replaces it, or when the state ends.
class EnemyLiveState : public EnemyState {
 public:
  template <class Self>
  static void InjectFields(Injection::Inject<Self>& inject) {
    inject.Private(&EnemyLiveState::_timer)
        .Private(&EnemyLiveState::_enemyController)
        .Private(&EnemyLiveState::_injector)
        .Private(&EnemyLiveState::_gameView)
        .Private(&EnemyLiveState::_gameManager);
  }

  void Initialize() override;
  void Dispose() override;

  // True while the current node is an attack; read only to skip the view's attack hook.
  bool isAttacked() const { return _isAttacked; }
  Node* currentNode() const { return _currentNode.Get(); }

 private:
  void NodeEntered(Node* node);
  void TimerOnPOST_TICK();
  void RestartRoutine();

  Core::Timer* _timer = nullptr;
  EnemyController* _enemyController = nullptr;
  Injection::Injector* _injector = nullptr;
  Platform::Ref<GameView> _gameView;
  GameManager* _gameManager = nullptr;
  bool _isAttacked = false;
  int _playerLayer = 0;
  // A node destroyed with its animation controller reads as none and is not disposed again.
  Platform::Ref<Node> _currentNode;
  // The view subscribed to, so that the state lets go of it even when the view has gone first.
  Platform::Ref<EnemyView> _view;
};

}  // namespace Game::Enemy::States
