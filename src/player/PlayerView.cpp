/*
 * Adds the player's own parts to the shared animated unit: each override runs the base version
 * first, then looks up the disguise, switches the collider or starts the delay before the contact.
 */
#include "player/PlayerView.h"

#include "player/PlantTransformation.h"
#include "player/PlayerAnimBackCommand.h"

namespace Game::Player {

void PlayerView::OnStart() {
  AnimationUnitView::OnStart();
  plant = Platform::Ref<PlantTransformation>(GetComponent<PlantTransformation>());
}

void PlayerView::SetZoneRadius(float value) { _trZoneRadius->SetLocalScale({value, value, value}); }

void PlayerView::Idle() {
  AnimationUnitView::Idle();
  _collider->SetEnabled(true);
}

void PlayerView::Die() {
  AnimationUnitView::Die();
  _collider->SetEnabled(false);
}

void PlayerView::Attack() {
  AnimationUnitView::Attack();
  // Not cancelled by a later state change: the blade still lands.
  Invoke(&PlayerView::DelayedBlood, 0.5f);
}

void PlayerView::DelayedBlood() {
  // Looked up when the delay ends, not when the strike starts.
  if (PlayerAnimBackCommand::Current) PlayerAnimBackCommand::Current->SlashContact();
}

}  // namespace Game::Player
