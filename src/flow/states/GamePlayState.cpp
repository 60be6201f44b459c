#include "flow/states/GamePlayState.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "core/utilities/MathUtil.h"
#include "effects/CameraFollower.h"
#include "enemy/EnemyView.h"
#include "flow/states/GameUnloadState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/time/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "player/PlantTransformation.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "player/PlayerVisualizer.h"
#include "ui/BonusCore.h"
#include "ui/CashHintHudMediator.h"
#include "ui/GameHud.h"
#include "flow/GameHudMediator.h"
#include "ui/HealthBarPlayer.h"
#include "ui/PlayerHealthHudMediator.h"
#include "ui/Preferences.h"

namespace Game::States {

namespace {
// The level's floor seen from above: every box collider of the "Floor" layer in the level's
// scene (world X and Z). False for a level without one.
bool FloorBounds(const LevelView& level, Platform::Vector2& min, Platform::Vector2& max) {
  const int floor = Platform::LayerMask::NameToLayer("Floor");
  bool found = false;
  for (Platform::BoxCollider* box : Platform::FindAll<Platform::BoxCollider>()) {
    if (box->sceneObject().layer() != floor || &box->sceneObject().scene() != &level.sceneObject().scene()) continue;
    for (float sx : {-0.5f, 0.5f})
      for (float sz : {-0.5f, 0.5f}) {
        const Platform::Vector3 corner =
            box->transform().TransformPoint(box->center() + Platform::Vector3(box->size().x * sx, 0, box->size().z * sz));
        if (!found) min = max = {corner.x, corner.z};
        min = {std::min(min.x, corner.x), std::min(min.y, corner.z)};
        max = {std::max(max.x, corner.x), std::max(max.y, corner.z)};
        found = true;
      }
  }
  return found;
}
}  // namespace

void GamePlayState::Initialize() {
  _deathNoticed = false;
  _gameManager->UnitKilled += Core::HandlerOf<AnimationUnitView*>::Of<&GamePlayState::OnUnitKilled>(this);
  _gameManager->CreatePlayer();
  if (_gameView->CameraFollower) {
    Platform::Vector2 min, max;
    if (FloorBounds(*_levelView, min, max))
      _gameView->CameraFollower->SetBounds(min, max);
    else
      _gameView->CameraFollower->ClearBounds();
    _gameView->CameraFollower->SetTarget(&_gameManager->Player()->View().sceneObject());
  }
  for (const auto& enemy : _levelView->Enemies)
    if (enemy) _gameManager->CreateEnemy(*enemy);
  _timer->ONE_SECOND_TICK += Core::Handler::Of<&GamePlayState::TimerOnONE_SECOND_TICK>(this);
  _levelView->Destroyed += Core::Handler::Of<&GamePlayState::OnLevelDestroyed>(this);

  auto cashHint = std::make_shared<UI::CashHintHudMediator>();
  _injector->Inject(cashHint);
  if (_gameView->CashHintHud) cashHint->Mediate(*_gameView->CashHintHud);
  _mediators.push_back(cashHint);

  // Attached to the game scene's health fill so that it shows the player's health.
  auto health = std::make_shared<UI::PlayerHealthHudMediator>();
  _injector->Inject(health);
  if (_gameView->HealthHud) health->Mediate(*_gameView->HealthHud);
  _mediators.push_back(health);

  _gameTransitionMediator = std::make_shared<UI::GameTransitionMediator>();
  _injector->Inject(_gameTransitionMediator);
  _context->Install(_gameTransitionMediator);
  _gameTransitionMediator->Mediate(*_gameView->GameTransitionHud);

  auto hud = std::make_shared<UI::GameHudMediator>();
  _injector->Inject(hud);
  hud->SetGameTransitionMediator(_gameTransitionMediator);
  hud->Mediate(*_gameView->GameHud);
  _mediators.push_back(hud);
  _mediators.push_back(_gameTransitionMediator);

  if (BonusCore::instance) BonusCore::instance->player = _gameModel;
  UI::GameHud::instance->player = _gameModel;
  if (UI::Preferences::instance) UI::Preferences::instance->InitializePreferences(_gameModel);
  // The disguise runs only for a player who owns the plant bonus.
  if (Player::PlayerVisualizer::instance && Player::PlayerVisualizer::instance->playerView) {
    const Player::PlayerView& view = *Player::PlayerVisualizer::instance->playerView;
    if (view.plant) view.plant->SetEnabled(_gameModel->Hide);
  }
  if (BonusCore::instance && BonusCore::instance->player) BonusCore::instance->HealthToNormal();
  UI::GameHud::instance->SetStats();
  if (UI::HealthBarPlayer::instance) UI::HealthBarPlayer::instance->Health();
  _gameTransitionMediator->ShowScene();
}

// The level's controllers hold the root context's objects through their child contexts, and they
// hold the controllers: a level scene that goes while it is still played (the game quits, or the
// scene is removed under it) ends them here, or they would outlive the game.
void GamePlayState::OnLevelDestroyed() { _gameManager->Dispose(); }

bool GamePlayState::IsPlayerDied() const { return _gameManager->Player() && _gameManager->Player()->IsDied(); }

void GamePlayState::TimerOnONE_SECOND_TICK() {
  const bool died = IsPlayerDied();
  // The player's fall plays out before the lose card: it comes a whole second after the death is
  // first noticed.
  if (died && !_deathNoticed) {
    _deathNoticed = true;
    return;
  }
  if (!died) {
    const LiftView& lift = *_levelView->Lift;
    const float distance = Platform::Vector2::Distance(_gameManager->Player()->Position(), lift.Position());
    // Written so that a position gone NaN never counts as reaching the lift.
    if (!(distance <= lift.Radius)) return;
  }
  if (UI::HealthBarPlayer::instance) UI::HealthBarPlayer::instance->sceneObject().SetActive(false);
  _timer->ONE_SECOND_TICK -= Core::Handler::Of<&GamePlayState::TimerOnONE_SECOND_TICK>(this);
  if (!died) {
    _gameManager->Player()->StayInIdle();
    _levelView->CloseLiftDoor();
    UI::GameHud::instance->ShowStageClear(
        Utilities::MathUtil::AddSaturated(_gameModel->LevelProgress, 1) >= _gameModel->TotalLevels);
  }
  if (_gameModel->Health < 1) {
    UI::GameHud::instance->ShowLoseScreen();
    return;
  }
  // Only the closing of a won level advances the record. Subscribed for a death too, the handler
  // would run at the end of an opening still under way and store the dead player's record.
  _gameTransitionMediator->Complete += Core::Handler::Of<&GamePlayState::OnSceneHided>(this);
  _gameTransitionMediator->HideScene();
}

void GamePlayState::OnSceneHided() {
  GameModel& model = *_gameModel;
  if (IsPlayerDied()) {
    model.Level = 10000;
  } else {
    model.Level = Utilities::MathUtil::AddSaturated(model.Level, 1);
    model.LevelProgress = Utilities::MathUtil::AddSaturated(model.LevelProgress, 1);
    model.Progress = Utilities::MathUtil::AddSaturated(model.Progress, 1);
    if (model.LevelProgress >= model.TotalLevels) {
      if (BonusCore::instance) BonusCore::instance->bonusWasOnLevels.clear();
      model.LevelProgress = 0;
      model.World = Utilities::MathUtil::AddSaturated(model.World, 1);
    }
    // Wrapped before the save, so that no stored record names a level past the build.
    if (model.Level >= Platform::SceneManager::sceneCountInBuildSettings()) model.Level = 1;
    UI::GameHud::instance->SetStats();
    model.Save();
  }
  if (model.Level >= Platform::SceneManager::sceneCountInBuildSettings()) {
    model.Level = 1;
    model.Save();
  }
}

void GamePlayState::OnUnitKilled(AnimationUnitView* animationUnit) {
  // Only an enemy's death scatters cash; the player's death arrives here too.
  if (!animationUnit || typeid(*animationUnit) != typeid(Enemy::EnemyView)) return;
  const Platform::Vector2 position = animationUnit->Position();
  const float min = _config->GetValue(Config::GameParam::MinCashForEnemy, 3);
  const float max = _config->GetValue(Config::GameParam::MaxCashForEnemy, 10);
  ScatterCash(position, static_cast<int>(Utilities::MathUtil::Random(min, max)));
}

float GamePlayState::CashAngle(float r, int i, int count) {
  float angle = r * static_cast<float>(i);
  angle *= 360.0f;
  angle *= 0.017453292f;
  return angle / static_cast<float>(count);
}

void GamePlayState::ScatterCash(Platform::Vector2 position, int count) {
  for (int i = 0; i < count; ++i) {
    const float angle = CashAngle(Platform::Random::Range(0.6f, 1.4f), i, count);
    _gameManager->CreateCash(position, angle);
  }
}

void GamePlayState::Dispose() {
  if (_gameTransitionMediator)
    _gameTransitionMediator->Complete -= Core::Handler::Of<&GamePlayState::OnSceneHided>(this);
  for (const auto& mediator : _mediators) mediator->Unmediate();
  // Dispose runs inside the HUD mediator's own handler after a win; the mediators live until the
  // frame is over so that it can finish.
  for (auto& mediator : _mediators)
    if (Platform::Engine::HasCurrent()) Platform::ReleaseAfterFrame(std::move(mediator));
  _mediators.clear();
  _gameManager->UnitKilled -= Core::HandlerOf<AnimationUnitView*>::Of<&GamePlayState::OnUnitKilled>(this);
  _timer->ONE_SECOND_TICK -= Core::Handler::Of<&GamePlayState::TimerOnONE_SECOND_TICK>(this);
  if (_levelView) _levelView->Destroyed -= Core::Handler::Of<&GamePlayState::OnLevelDestroyed>(this);
  // At a quit the game scene's objects may already be gone.
  if (_gameView && _gameView->CameraFollower) _gameView->CameraFollower->SetTarget(nullptr);
  _gameManager->Dispose();
}

}  // namespace Game::States
