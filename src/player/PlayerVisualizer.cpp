/*
 * Finds the player's view and radar once, at creation, and passes requests on to them; where one
 * is missing, the request does nothing or reads as zero.
 */
#include "player/PlayerVisualizer.h"

#include "player/PlantTransformation.h"
#include "player/PlayerRadar.h"
#include "player/PlayerView.h"

namespace Game::Player {

void PlayerVisualizer::OnCreate() {
  instance = Platform::Ref<PlayerVisualizer>(this);
  playerView = Platform::Ref<PlayerView>(GetComponent<PlayerView>());
  radar = Platform::Ref<PlayerRadar>(sceneObject().GetComponentInChildren<PlayerRadar>());
}

void PlayerVisualizer::SetDisguiseEnabled(bool enabled) {
  // The view finds its plant only when it starts, so a call before that changes nothing and is not
  // remembered.
  if (playerView && playerView->plant) playerView->plant->SetEnabled(enabled);
}

void PlayerVisualizer::WidenRadar(float percent) {
  if (radar) radar->UpdateRadius(percent);
}

float PlayerVisualizer::RadarRadius() const { return radar ? radar->radius : 0; }

void PlayerVisualizer::Slash() {
  if (attackSlashParticle) StartRoutine(SlashAfterSwing());
}

Platform::Routine PlayerVisualizer::SlashAfterSwing() {
  co_await Platform::WaitForSeconds(0.15f);
  // Checked again because the effect may have been destroyed during the wait.
  if (attackSlashParticle) attackSlashParticle->Play();
}

}  // namespace Game::Player
