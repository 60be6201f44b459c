#include "player/PlantTransformation.h"

#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "ui/GameHud.h"

namespace Game::Player {

void PlantTransformation::OnStart() {
  player = Platform::Ref<PlayerView>(GetComponent<PlayerView>());
  _lastMoveTime = Platform::Time::time();
}

void PlantTransformation::OnFrame() {
  // Between levels, at the main menu and once the player is dead the disguise holds as it is.
  const UI::GameHud* hud = UI::GameHud::instance.Get();
  if (!hud || !hud->gameMenu || !hud->gameMenu->activeInHierarchy()) return;
  if (!hud->player || hud->player->Health < 1) return;

  const Platform::Vector3 position = transform().position();
  const float now = Platform::Time::time();
  // A strike holds him still, but it is not standing still: counted as movement, it ends the
  // disguise when it begins and the still-timer starts only when it ends. Otherwise the disguise
  // would engage mid-strike and the end-of-strike check would refuse every kill.
  const bool striking = player && player->playerController && player->playerController->IsStriking();
  if (striking || (_oldPosition - position).SqrMagnitude() > kMoveThreshold) {
    _lastMoveTime = now;
    if (_isPlant) TransformIntoHuman();
  }
  _oldPosition = position;
  if (!_isPlant && now - _lastMoveTime > kIdleDelay) {
    KillTweens();
    TransformIntoPlant();
  }
  if (player) player->SetIsPlant(_isPlant);
}

void PlantTransformation::KillTweens() {
  // Where they stand, without their ends: a change back cut short must not hide the new plant.
  if (PlantPivot) Platform::Tween::Kill(*PlantPivot);
  if (CharacterPivot) Platform::Tween::Kill(*CharacterPivot);
  if (turnParticle) turnParticle->Play();
}

void PlantTransformation::TransformIntoPlant() {
  _isPlant = true;
  if (PlantPivot) PlantPivot->sceneObject().SetActive(true);
  if (CharacterPivot) Platform::Tween::Scale(*CharacterPivot, 0, kToPlantSeconds);
  if (PlantPivot) Platform::Tween::Scale(*PlantPivot, 1, kToPlantSeconds);
}

void PlantTransformation::TransformIntoHuman() {
  _isPlant = false;
  if (CharacterPivot) {
    CharacterPivot->sceneObject().SetActive(true);
    Platform::Tween::Scale(*CharacterPivot, 1, kToHumanSeconds);
  }
  // Tweens of a change into a plant still running go on beside these; the later ones win.
  if (PlantPivot)
    Platform::Tween::Scale(*PlantPivot, 0, kToHumanSeconds).OnComplete([pivot = PlantPivot] {
      if (pivot) pivot->sceneObject().SetActive(false);
    });
}

}  // namespace Game::Player
