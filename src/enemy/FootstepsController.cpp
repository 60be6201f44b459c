#include "enemy/FootstepsController.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "units/EnemyVisualizer.h"

namespace Game::Enemy {

namespace {
constexpr float kMovedSquared = 0.00001f;
constexpr float kLift = 0.1f;
// Prints closer than this to a new one count as made on the same spot.
constexpr float kSameSpotSquared = 0.01f;
constexpr int kMostOnOneSpot = 2;
}  // namespace

void FootstepsController::OnCreate() {
  _nav = Platform::Ref<Platform::NavAgent>(GetComponent<Platform::NavAgent>());
  _enemyVisualizer = Platform::Ref<EnemyVisualizer>(GetComponent<EnemyVisualizer>());
}

void FootstepsController::OnFrame() {
  if (!left_foot || !right_foot) return;
  StepControl();
  _oldPosition = transform().position();
  _oldRotation = transform().rotation();
}

void FootstepsController::StepControl() {
  if (_enemyVisualizer && _enemyVisualizer->IsVisible()) return;
  const bool moved = (transform().position() - _oldPosition).SqrMagnitude() > kMovedSquared;
  if (!moved) {
    // The first print after a halt comes one interval after setting off.
    timer = timeBetweenSteps;
    return;
  }
  timer -= Platform::Time::deltaTime();
  if (timer <= 0) {
    MakeFootstep();
    timer = timeBetweenSteps;
  }
}

void FootstepsController::MakeFootstep() {
  // Those gone first, so that a print put away and taken again below is listed once.
  footsteps.erase(std::remove_if(footsteps.begin(), footsteps.end(),
                                 [](const Platform::Ref<Footstep>& print) { return !print || print->Gone(); }),
                  footsteps.end());
  const Platform::Vector3 base = transform().position() + Platform::Vector3(0, kLift, 0);
  const Platform::Vector3 side = transform().right() * distanceFromCenter;
  Footstep& step = left ? Print(*left_foot, _madeLeft) : Print(*right_foot, _madeRight);
  step.Init(stepDeleteTimer);
  step.spawnPosition = base;
  Platform::Transform& placed = step.transform();
  placed.SetRotation(transform().rotation());
  placed.SetPosition(left ? base - side : base + side);
  // Flat on the floor, pointing where the enemy goes.
  const Platform::Vector3 euler = transform().eulerAngles();
  placed.SetEulerAngles({90, euler.y, euler.z});

  footsteps.emplace_back(step);
  left = !left;

  // Shuffling on the spot keeps only the newest prints there.
  int count = 0;
  for (auto at = footsteps.rbegin(); at != footsteps.rend(); ++at) {
    if (!*at || ((*at)->spawnPosition - base).SqrMagnitude() >= kSameSpotSquared) break;
    if (++count > kMostOnOneSpot) (*at)->End();
  }
}

Footstep& FootstepsController::Print(const Footstep& original, std::vector<Platform::Ref<Footstep>>& made) {
  for (const auto& print : made) {
    if (print && !print->sceneObject().activeSelf() && !print->sceneObject().destroying()) {
      print->sceneObject().SetActive(true);
      return *print;
    }
  }
  made.erase(std::remove(made.begin(), made.end(), nullptr), made.end());
  Footstep& print = Platform::Instantiate(original);
  print.SetKeeper(*this);
  made.emplace_back(print);
  return print;
}

// Prints on the floor end by themselves; those put away would otherwise stay for good.
void FootstepsController::OnDestroy() {
  for (auto* made : {&_madeLeft, &_madeRight})
    for (const auto& print : *made)
      if (print && !print->sceneObject().activeSelf()) Platform::Destroy(print->sceneObject());
}

}  // namespace Game::Enemy
