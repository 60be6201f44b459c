#include "units/EnemyVisualizer.h"

#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

void EnemyVisualizer::ISeePlayer() {
  // From the first notice on the radar's last word decides whether he lingers; one the radar never
  // reached is out of its range.
  if (!iSeePlayer) outOfPlayerRange = !_radarShows;
  iSeePlayer = true;
  // A guard who sees the player is shown wherever the radar is, and lingers from his last sighting:
  // otherwise a guard beyond the radar would shoot from an empty cone.
  timer = kLingerSeconds;
  if (outOfPlayerRange) MeshActions(true, true);
}

void EnemyVisualizer::MeshActions(bool enable, bool force) {
  if (!force) {
    // The dead are always shown; ruled first so that a loss reported for a dead enemy cannot start
    // a linger whose end would hide the body.
    _radarShows = enable;
    enable = enable || !alive;
    if (iSeePlayer) outOfPlayerRange = !enable;
    // A radar that loses him (a wall in its line) does not cut the linger short.
    enable = enable || (iSeePlayer && timer > 0);
  }
  _isVisible = enable;
  const int layer = enable ? layerId : invisibleLayerId;
  for (const auto& mesh : myMeshes)
    if (mesh) mesh->sceneObject().SetLayer(layer);
  for (const auto& render : myRenders)
    if (render) render->sceneObject().SetLayer(layer);
}

void EnemyVisualizer::OnStart() { StartRoutine(HideAfterStart()); }

// Real time, so a level that starts in slow motion or paused still hides its enemies.
Platform::Routine EnemyVisualizer::HideAfterStart() {
  co_await Platform::WaitForSecondsRealtime(0.1f);
  MeshActions(false, false);
}

void EnemyVisualizer::OnFrame() {
  if (!iSeePlayer) return;
  if (outOfPlayerRange) {
    MeshActions(true, true);
    timer -= Platform::Time::deltaTime();
    if (timer <= 0) MeshActions(false, true);
  } else {
    timer = kLingerSeconds;
  }
}
