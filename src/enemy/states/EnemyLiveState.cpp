#include "enemy/states/EnemyLiveState.h"

#include "enemy/EnemyController.h"
#include "enemy/nodes/AttackPlayerNode.h"
#include "enemy/nodes/GoToBasePointNode.h"
#include "enemy/nodes/GoToLastSeePlayerPositionNode.h"
#include "platform/animation/Animator.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"

namespace Game::Enemy::States {

void EnemyLiveState::Initialize() {
  _isAttacked = false;
  _view = Platform::Ref<EnemyView>(_enemyController->View());
  // The build list's layers are fixed for the run, so the mask is looked up once.
  _playerLayer = _gameView->PlayerLayer();
  _view->NodeEntered += Core::HandlerOf<Node*>::Of<&EnemyLiveState::NodeEntered>(this);
  _timer->POST_TICK += Core::Handler::Of<&EnemyLiveState::TimerOnPOST_TICK>(this);
  RestartRoutine();
}

// The level's animators enter their first states before its enemies come alive, and a node entered
// unheard only plays its state through: the routine would begin part-way (a first watch cut short,
// a walk skipped). So each layer that carries nodes starts again at its first authored state, now
// with this state listening.
void EnemyLiveState::RestartRoutine() {
  auto* animator = _view->GetComponent<Platform::Animator>();
  if (!animator || !animator->controller()) return;
  const auto& layers = animator->controller()->layers();
  bool restarted = false;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    bool routine = false;
    for (const auto& state : layers[l].states)
      for (const auto& behaviour : state.behaviours)
        routine = routine || dynamic_cast<const Node*>(behaviour.prototype.get()) != nullptr;
    // A layer not entered yet starts at its first state anyway, heard.
    if (!routine || animator->GetCurrentStateInfo(static_cast<int>(l)).name().empty()) continue;
    const auto& first = layers[l].states[static_cast<std::size_t>(layers[l].defaultState)];
    animator->Play(first.name, static_cast<int>(l), 0);
    restarted = true;
  }
  if (restarted) animator->Update(0);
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
  const bool seen = _enemyController->IsRaycastPlayer(_playerLayer);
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
