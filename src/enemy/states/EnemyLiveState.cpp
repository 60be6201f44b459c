#include "enemy/states/EnemyLiveState.h"

#include "enemy/EnemyController.h"
#include "enemy/nodes/AttackPlayerNode.h"
#include "enemy/nodes/GoToBasePointNode.h"
#include "enemy/nodes/GoToLastSeePlayerPositionNode.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"

namespace Game::Enemy::States {

void EnemyLiveState::Initialize() {
  _isAttacked = false;
  _view = Platform::Ref<EnemyView>(_enemyController->View());
  _view->NodeEntered += Core::HandlerOf<Node*>::Of<&EnemyLiveState::NodeEntered>(this);
  _timer->POST_TICK += Core::Handler::Of<&EnemyLiveState::TimerOnPOST_TICK>(this);
}

void EnemyLiveState::NodeEntered(Node* node) {
  if (_currentNode) _currentNode->Dispose();
  _currentNode = Platform::Ref<Node>(node);
  if (!node) return;
  // By the node's own kind, so that its marked fields are known.
  node->InjectWith(*_injector);
  if (dynamic_cast<AttackPlayerNode*>(node))
    _isAttacked = true;
  else if (dynamic_cast<GoToBasePointNode*>(node) || dynamic_cast<GoToLastSeePlayerPositionNode*>(node))
    _isAttacked = false;
}

void EnemyLiveState::TimerOnPOST_TICK() {
  const bool seen = _enemyController->IsRaycastPlayer(_gameView->PlayerLayer());
  if (seen) _enemyController->SetLastSeePlayerPosition(_gameManager->Player()->Position());
  EnemyView& view = _enemyController->View();
  view.SetSeePlayer(seen);
  if (seen && !_isAttacked) view.AttackTrigger();
  if (!_currentNode) return;
  if (!_currentNode->IsCompleted()) {
    _currentNode->Process();
  } else {
    // Cleared first: a Dispose that enters another state must not see itself as current.
    Node& completed = *_currentNode;
    _currentNode = Platform::Ref<Node>();
    completed.Dispose();
  }
}

void EnemyLiveState::Dispose() {
  if (_currentNode) {
    Node& current = *_currentNode;
    _currentNode = Platform::Ref<Node>();
    current.Dispose();
  }
  if (_view) _view->NodeEntered -= Core::HandlerOf<Node*>::Of<&EnemyLiveState::NodeEntered>(this);
  _view = Platform::Ref<EnemyView>();
  if (_timer) _timer->POST_TICK -= Core::Handler::Of<&EnemyLiveState::TimerOnPOST_TICK>(this);
}

}  // namespace Game::Enemy::States
