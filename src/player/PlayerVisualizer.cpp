#include "player/PlayerVisualizer.h"

#include "player/PlayerRadar.h"
#include "player/PlayerView.h"

namespace Game::Player {

void PlayerVisualizer::OnCreate() {
  instance = Platform::Ref<PlayerVisualizer>(this);
  playerView = Platform::Ref<PlayerView>(GetComponent<PlayerView>());
  radar = Platform::Ref<PlayerRadar>(sceneObject().GetComponentInChildren<PlayerRadar>());
}

void PlayerVisualizer::Slash() {
  if (attackSlashParticle) StartRoutine(SlashAfterSwing());
}

Platform::Routine PlayerVisualizer::SlashAfterSwing() {
  co_await Platform::WaitForSeconds(0.15f);
  if (attackSlashParticle) attackSlashParticle->Play();
}

}  // namespace Game::Player
