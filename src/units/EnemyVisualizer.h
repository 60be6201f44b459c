#pragma once

#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

// Shows or hides an enemy's body by moving its renderers' objects between the drawn layer and one
// the game camera leaves out. Hidden shortly after the level starts; the player's radar shows it,
// death shows it for good, an enemy that sees the player is shown, and after it has noticed him
// it lingers visible for a while once neither the radar nor its own sight holds him.
// The renderers' objects change layer, so they must not carry the enemy's collider (its layer is
// what vision and line casts go by): the body is a child of its own.
class EnemyVisualizer : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<EnemyVisualizer>& f) {
    f("myMeshes", &EnemyVisualizer::myMeshes)("myRenders", &EnemyVisualizer::myRenders);
  }

  static constexpr float kLingerSeconds = 2;

  bool IsVisible() const { return _isVisible; }
  // The enemy noticed the player (every counted sighting).
  void ISeePlayer();
  // Shows (`enable`) or hides the body. Unforced calls are reports of whether the enemy can be
  // perceived: they start or end the linger after a notice, and never hide a dead enemy. Forced
  // calls (the linger's own) only move the body.
  void MeshActions(bool enable, bool force);

  bool alive = true;
  std::vector<Platform::Ref<Platform::MeshRenderer>> myMeshes;
  std::vector<Platform::Ref<Platform::SkinnedMeshRenderer>> myRenders;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Platform::Routine HideAfterStart();

  bool _isVisible = false;
  bool iSeePlayer = false;
  bool outOfPlayerRange = false;
  // The radar's last report, whether or not he had noticed the player then.
  bool _radarShows = false;
  float timer = kLingerSeconds;
  int layerId = 8;
  int invisibleLayerId = 12;
};
