#include "units/LevelView.h"

#include <string>

#include "core/Sounds.h"
#include "flow/GameModel.h"
#include "flow/states/GameInitializeState.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace Game {

void LevelView::OnCreate() {
  instance = Platform::Ref<LevelView>(this);
  // Recorded before any controller moves the units; they are placed here again when (re)created.
  Player = Platform::Ref<Game::Player::PlayerView>(Platform::FindFirst<Game::Player::PlayerView>());
  if (Player) {
    Player->SetStartPosition(Player->Position());
    Player->SetStartRotation(Player->Rotation());
  }
  Enemies.clear();
  for (Enemy::EnemyView* enemy : Platform::FindAll<Enemy::EnemyView>()) {
    enemy->SetStartPosition(enemy->Position());
    enemy->SetStartRotation(enemy->Rotation());
    Enemies.emplace_back(enemy);
  }
  Platform::Scene* active = Platform::SceneManager::GetActiveScene();
  if ((active && active->buildIndex() == 0) || Platform::SceneManager::sceneCount() > 1) return;

  // Opened on its own: play this level from the game scene.
  std::shared_ptr<Config::GameConfig> config = States::GameInitializeState::LoadConfig();
  std::shared_ptr<GameModel> model = GameModel::Load(*config);
  Platform::Log::Info("LevelProgress " + std::to_string(model->LevelProgress));
  model->Level = sceneObject().scene().buildIndex();
  model->Save();
  Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single);
}

void LevelView::CloseLiftDoor() {
  if (_liftAnimator) _liftAnimator->Play("CloseDoorsAndClimb");
  Platform::Audio::Play(Core::Sounds::kLift);
}

}  // namespace Game
