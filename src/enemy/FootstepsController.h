#pragma once

#include <vector>

#include "enemy/Footstep.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavAgent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class EnemyVisualizer;

namespace Game::Enemy {

// Betrays a hidden enemy: while it is hidden and moving it leaves footprints, right and left in
// turn, each of which fades out by itself.
class FootstepsController : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<FootstepsController>& f) {
    f("left_foot", &FootstepsController::left_foot)("right_foot", &FootstepsController::right_foot)(
        "timeBetweenSteps", &FootstepsController::timeBetweenSteps)(
        "stepDeleteTimer", &FootstepsController::stepDeleteTimer)(
        "distanceFromCenter", &FootstepsController::distanceFromCenter);
  }

  // Templates; without both, no footprints are made.
  Platform::Ref<Footstep> left_foot;
  Platform::Ref<Footstep> right_foot;
  float timeBetweenSteps = 0.3f;
  float stepDeleteTimer = 1;
  float distanceFromCenter = 0;
  // The prints made and not yet found destroyed, oldest first.
  std::vector<Platform::Ref<Footstep>> footsteps;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void StepControl();
  void MakeFootstep();
  // A print of that template: one of `made` that was put away, started again, or a new copy.
  Footstep& Print(const Footstep& original, std::vector<Platform::Ref<Footstep>>& made);

  float timer = 0;
  bool left = false;
  Platform::Ref<Platform::NavAgent> _nav;
  Platform::Vector3 _oldPosition;
  Platform::Quaternion _oldRotation;
  Platform::Ref<EnemyVisualizer> _enemyVisualizer;
  // Every print made from each template and not destroyed, on the floor or put away.
  std::vector<Platform::Ref<Footstep>> _madeLeft;
  std::vector<Platform::Ref<Footstep>> _madeRight;
};

}  // namespace Game::Enemy
