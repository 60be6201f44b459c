#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

class NavigationSystem;

// Walks its object over the navigation mesh of its level, steering round the walls and the other
// agents. It moves and turns the object at step 7 of the frame; moving the object in code places
// the agent there at its next update. A switched-off agent neither moves nor steers.
class NavAgent final : public Behaviour {
 public:
  static void Fields(FieldList<NavAgent>& f) {
    f("speed", &NavAgent::_speed);
    f("angularSpeed", &NavAgent::_angularSpeed);
    f("acceleration", &NavAgent::_acceleration);
    f("stoppingDistance", &NavAgent::_stoppingDistance);
  }

  NavAgent() = default;
  ~NavAgent() override;

  // Asks for a path to `target` (its nearest point on the mesh). The path is known after the next
  // navigation update at the earliest; until then `pathPending` is true. Asking again for the
  // destination being walked to keeps the path. False when the agent is switched off or there is
  // no navigation mesh to walk.
  bool SetDestination(const Vector3& target);
  // The destination last asked for.
  const Vector3& destination() const { return _destination; }
  // Forgets the destination: the agent comes to a stop where it is.
  void ResetPath();

  bool isStopped() const { return _stopped; }
  // A stopped agent keeps its path but does not walk it.
  void SetIsStopped(bool value);

  // True from a new destination until its path is known.
  bool pathPending() const { return _path == PathState::Requested || _path == PathState::Pending; }
  bool hasPath() const { return _path == PathState::Moving; }
  // Length of the rest of the path: 0 once arrived (or with no destination), infinity while the
  // path is pending or when none could be found.
  float remainingDistance() const;
  Vector3 velocity() const { return _velocity; }

  float speed() const { return _speed; }
  void SetSpeed(float value);
  // Degrees per second at which the object turns toward its motion.
  float angularSpeed() const { return _angularSpeed; }
  void SetAngularSpeed(float value);
  float acceleration() const { return _acceleration; }
  void SetAcceleration(float value);
  // The agent stops this far short of its destination.
  float stoppingDistance() const { return _stoppingDistance; }
  void SetStoppingDistance(float value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  enum class PathState { None, Requested, Pending, Moving, Arrived, Failed };

  float _speed = 3.5f;
  float _angularSpeed = 120.0f;
  float _acceleration = 8.0f;
  float _stoppingDistance = 0.0f;

  NavigationSystem* _system = nullptr;
  // Where the agent is in its crowd (set and read by the navigation system).
  int _crowdSlot = -1;
  void* _crowdOwner = nullptr;
  PathState _path = PathState::None;
  Vector3 _destination;
  Vector3 _written;
  Vector3 _velocity;
  bool _stopped = false;
  bool _stopApplied = false;
  float _stalledSeconds = 0;
  // Time spent crawling along a path, and what is left of a push through (see NavigationSystem).
  float _slowSeconds = 0;
  float _pushSeconds = 0;
  mutable float _remaining = 0;
  mutable uint64_t _remainingStamp = 0;
};

}  // namespace Platform
