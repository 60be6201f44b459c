/*
 * Keeps the agent's side of a walk: the destination, the path state and the tuning values, while
 * the navigation system does the path work. A new destination is only recorded and marked
 * Requested; nothing here searches for a path. Enabling adds the agent to the system, and
 * disabling or destroying removes it.
 */
#include "platform/navigation/NavAgent.h"

#include <algorithm>
#include <limits>

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

namespace {
// Re-asking for the destination being walked to must not restart the path (patrols ask every frame).
constexpr float kSameDestination = 1e-3f;
}  // namespace

NavAgent::~NavAgent() {
  if (_system) _system->Remove(*this);
}

bool NavAgent::SetDestination(const Vector3& target) {
  if (!_system || !isActiveAndEnabled() || !_system->CanWalk(*this)) return false;
  // None and Failed are left out, so asking again for the same spot after a failure makes a new
  // request.
  const bool walking = _path == PathState::Requested || _path == PathState::Pending || _path == PathState::Moving ||
                       _path == PathState::Arrived;
  if (walking && Vector3::Distance(target, _destination) <= kSameDestination) return true;
  _destination = target;
  _path = PathState::Requested;
  return true;
}

void NavAgent::ResetPath() {
  if (_system) _system->ResetPath(*this);
  _path = PathState::None;
}

void NavAgent::SetIsStopped(bool value) { _stopped = value; }

float NavAgent::remainingDistance() const {
  switch (_path) {
    case PathState::None:
    case PathState::Arrived:
      return 0.0f;
    case PathState::Moving:
      return _system ? _system->RemainingDistance(*this) : std::numeric_limits<float>::infinity();
    default:
      return std::numeric_limits<float>::infinity();
  }
}

// With 0 as the first argument, std::max turns NaN into 0 as well as negative values.
void NavAgent::SetSpeed(float value) { _speed = std::max(0.0f, value); }
void NavAgent::SetAngularSpeed(float value) { _angularSpeed = std::max(0.0f, value); }
void NavAgent::SetAcceleration(float value) { _acceleration = std::max(0.0f, value); }
void NavAgent::SetStoppingDistance(float value) { _stoppingDistance = std::max(0.0f, value); }

void NavAgent::OnEnable() {
  if (auto* system = sceneObject().scene().engine().FindSubsystem<NavigationSystem>()) system->Add(*this);
}

void NavAgent::OnDisable() {
  if (_system) _system->Remove(*this);
  // The destination is kept, but with None the same target counts as new after enabling.
  _path = PathState::None;
  _velocity = Vector3::Zero();
}

}  // namespace Platform
