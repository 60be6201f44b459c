#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/scene/Engine.h"
#include "platform/time/Clock.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace Platform {

class NavAgent;
class Scene;

// The engine's navigation: builds a level's mesh once its scene has loaded (when the scene's
// settings have a "navigation" member) and moves every agent at step 7 of the frame, one Detour
// crowd per mesh so agents of a level steer round each other. The build waits until the mesh is
// first needed (an agent, a query, the frame's navigation step), and is never made for a scene
// whose unload is already asked for: a level opened on its own restarts into the game scene,
// which loads it again.
class NavigationSystem final : public Subsystem {
 public:
  // Turns a scene into the boxes its mesh is built from.
  using GeometrySource = std::function<NavGeometry(Scene&, const NavMeshSettings&)>;

  // `stopwatch` times mesh builds for the log; nullptr means the steady clock.
  explicit NavigationSystem(GeometrySource source = {}, std::unique_ptr<RealTimeSource> stopwatch = nullptr);
  ~NavigationSystem() override;

  // Builds (or rebuilds) the mesh of `scene` from its settings and geometry, logging the time it
  // took; on a fault logs the scene file and the reason and leaves the scene without a mesh.
  bool Build(Scene& scene);
  // The same from given geometry and settings.
  bool Build(Scene& scene, const NavGeometry& geometry, const NavMeshSettings& settings);
  // The mesh of `scene` (built now if it was waiting), or nullptr.
  const NavMesh* MeshOf(const Scene& scene);

  void OnSceneLoaded(Scene& scene) override;
  void OnSceneUnloading(Scene& scene) override;
  void OnNavigate(float seconds) override;

  // Called by NavAgent.
  void Add(NavAgent& agent);
  void Remove(NavAgent& agent);
  void ResetPath(NavAgent& agent);
  // Whether there is a mesh for the agent to walk.
  bool CanWalk(NavAgent& agent) { return CrowdFor(agent) != nullptr; }
  float RemainingDistance(const NavAgent& agent) const;

  // The update's shortcuts (on by default): the still agents it would leave unchanged are left
  // out of it, and crowds made from then on find neighbours on a grid of cells twice an agent's
  // range wide rather than Detour's three radii. Off, every agent goes through Detour's whole update
  // on Detour's own grid: the answers are the same, only slower.
  void SetShortcuts(bool value) { _shortcuts = value; }
  // How many agents the last update left out.
  int skippedAgents() const { return _skipped; }
  // Steady walkers clear of the others and of their path's end plan their velocity every other
  // update and keep it in between (on by default; see Coasts). Independent of the shortcuts above,
  // which stay exact either way.
  void SetCoasting(bool value) { _coasting = value; }
  // How many walkers coasted through the last update.
  int coastedAgents() const { return _coasted; }

 private:
  struct Crowd;
  struct Member;

  Crowd* CrowdFor(NavAgent& agent);
  // Builds the meshes of loaded scenes that wait for theirs.
  void BuildWaiting();
  // Frees the crowd and mesh of `scene`, if it has them, its agents detached first.
  void DropCrowd(const Scene& scene);
  void Attach(NavAgent& agent, Crowd& crowd);
  void Detach(NavAgent& agent);
  bool Grow(Crowd& crowd);
  void Warp(NavAgent& agent, const Vector3& position);
  // Leaves out of the crowd's next update the standing agents it would not change, and brings
  // them back after it.
  void Freeze(Crowd& crowd, float seconds);
  void Thaw(Crowd& crowd, float seconds);
  // Notes that `agent`'s crowd state is changed outside Detour's update: every change made so must
  // say so, as an agent settled and untouched is left out without its stance being taken again.
  static void Touch(const NavAgent& agent);
  static bool LeftOut(const NavAgent& agent);
  // Whether the agents in range of a frozen `member` are all frozen and the ones it found last time.
  static bool KeepsItsNeighbours(const Crowd& crowd, const Member& member);
  // Whether no agent can touch a frozen `member` in the update: none the update moves comes near
  // enough, and no frozen one touches it now.
  static bool OutOfReach(const Crowd& crowd, const Member& member, float seconds);
  // Lists the crowd's agents for this update.
  void Gather(Crowd& crowd);
  static bool InRange(const Member& self, const Member& other, float range);
  void UpdateParameters(Crowd& crowd, const Member& member, float seconds);
  // Whether a walker keeps its velocity through this update rather than plan it again.
  bool Coasts(const Crowd& crowd, const Member& member, const dtCrowdAgentParams& wanted, float seconds) const;
  // Leaves the coasting walkers out of Detour's update, and moves them on after it.
  static void LeaveOutCoasting(Crowd& crowd);
  void Coast(Crowd& crowd, float seconds);
  void SubmitRequest(NavAgent& agent);
  void AfterUpdate(NavAgent& agent, float seconds);
  void Arrive(NavAgent& agent, bool snap);
  void Unjam(NavAgent& agent, const dtCrowdAgent& state, bool nearEnd, float seconds);
  bool Place(const Crowd& crowd, const Vector3& point, Vector3& placed, unsigned int& ref) const;

  GeometrySource _source;
  std::unique_ptr<RealTimeSource> _stopwatch;
  std::vector<std::unique_ptr<Crowd>> _crowds;
  std::vector<NavAgent*> _agents;
  std::vector<Scene*> _waiting;
  uint64_t _updates = 1;
  bool _shortcuts = true;
  bool _coasting = true;
  int _skipped = 0;
  int _coasted = 0;
  mutable std::vector<float> _straightPath;
};

}  // namespace Platform
