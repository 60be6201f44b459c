#include "units/LevelView.h"

// LevelView's loading, its check and the lookup of the level's units (Open) are in
// flow/LevelViewFields.cpp: they need the player's and the guards' views whole.
#include "core/Sounds.h"
#include "platform/audio/AudioSystem.h"

namespace Game {

void LevelView::CloseLiftDoor() {
  if (_liftAnimator) _liftAnimator->Play("CloseDoorsAndClimb");
  Platform::Audio::Play(Core::Sounds::kLift);
}

}  // namespace Game
