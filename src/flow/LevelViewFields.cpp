// LevelView's loading, its check and its lookup of the level's player and guards, beside its
// registration: they need the player's and the guards' views whole, and only the game flow, on top
// of every feature, may include them all. Its other methods are in units/LevelView.cpp.
#include <memory>
#include <string>

#include "enemy/EnemyView.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "player/PlayerView.h"
#include "units/GameModel.h"
#include "units/IPlayerVisualizer.h"
#include "units/LevelView.h"
#include "units/config/GameConfig.h"

namespace Game {

namespace {

bool LevelHoldsPlayer(const Platform::Transform& at) {
  if (at.sceneObject().GetComponent<Game::Player::PlayerView>()) return true;
  for (const Platform::Transform* child : at.children())
    if (LevelHoldsPlayer(*child)) return true;
  return false;
}

}  // namespace

void LevelView::Fields(Platform::FieldList<LevelView>& f) {
  f("Lift", &LevelView::Lift)("Enemies", &LevelView::Enemies)("_liftAnimator", &LevelView::_liftAnimator);
}

std::string LevelView::ContentFault() const {
  if (!Lift) return "Lift is not set: the level is won at its lift";
  bool player = false;
  for (const Platform::SceneObject* root : sceneObject().scene().rootObjects()) player = player || LevelHoldsPlayer(root->transform());
  if (!player) return "the level has no PlayerView: it needs its player (an instance of prefabs/player.json)";
  return "";
}

void LevelView::Open() {
  instance = Platform::Ref<LevelView>(this);
  // Recorded before any controller moves the units; they are placed here again when (re)created.
  Player = Platform::Ref<Game::Player::PlayerView>(Platform::FindFirst<Game::Player::PlayerView>());
  PlayerVisualizer = Platform::Ref<IPlayerVisualizer>(Platform::FindFirst<IPlayerVisualizer>());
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
  std::shared_ptr<Config::GameConfig> config = Config::GameConfig::Load();
  std::shared_ptr<GameModel> model = GameModel::Load(*config);
  Platform::Log::Info("LevelProgress " + std::to_string(model->LevelProgress));
  model->Level = sceneObject().scene().buildIndex();
  model->Save();
  Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single);
}

}  // namespace Game
