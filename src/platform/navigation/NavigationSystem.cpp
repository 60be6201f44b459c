#include "platform/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/base/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/RecastFree.h"
#include "platform/navigation/StaticGeometry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavigationSystem::Place takes 32-bit polygon references");

namespace {

constexpr int kFirstCapacity = 64;
constexpr int kMaxStraightPath = 256;
// Moves smaller than this are rounding of our own writes, not a move in code.
constexpr float kMovedByCode = 1e-3f;
// Within this of its destination an agent has arrived and is put exactly on it.
constexpr float kArrival = 0.05f;
// An agent held back this long close to its destination (another agent stands on it) has arrived.
constexpr float kStallSeconds = 0.5f;
constexpr float kStallSpeed = 0.05f;
// Two agents meeting head-on where a wall leaves room for one can hold each other up for seconds,
// each sidestepping into the other. One crawling this long below this share of its speed stops
// avoiding for a while and walks its path; the others make way, and collisions still part them.
constexpr float kCrawlShare = 0.3f;
constexpr float kCrawlSeconds = 0.75f;
constexpr float kPushSeconds = 1.0f;
// A walker whose velocity is within this of its planned one walks steadily (see Coasts).
constexpr float kSteadyVelocity = 1e-3f;
// Below this speed the agent keeps its heading instead of turning to noise.
constexpr float kTurnSpeed = 0.05f;
constexpr unsigned char kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

bool Requesting(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float Distance2D(const float* a, const float* b) {
  const float dx = b[0] - a[0];
  const float dz = b[2] - a[2];
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// A named namespace, not a file's own: the crowd's fields hold these types.
namespace StillAgents {

// Everything of a standing agent that Detour's update reads or writes, bit for bit, but for the
// neighbours it lists.
struct Stance {
  // dtLocalBoundary keeps at most 8 segments.
  static constexpr int kMaxSegments = 8;
  static constexpr int kWords = 2 + 13 + 10 + 7 + 4 + 6 * kMaxSegments;
  std::array<uint32_t, kWords> words{};
  int count = 0;

  void Put(float value) { std::memcpy(&words[static_cast<std::size_t>(count++)], &value, sizeof value); }
  void Put(uint32_t value) { words[static_cast<std::size_t>(count++)] = value; }
  void Put(const float* v, int n) {
    for (int i = 0; i < n; ++i) Put(v[i]);
  }
  bool operator==(const Stance& other) const {
    return count == other.count &&
           std::memcmp(words.data(), other.words.data(), sizeof(uint32_t) * static_cast<std::size_t>(count)) == 0;
  }
};

bool IsZero(const float* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

// Only an agent standing without a target, with no velocity and a one-polygon corridor, can be
// left out of an update (see NavigationSystem::Freeze).
bool TakeStance(const dtCrowdAgent& agent, Stance& stance) {
  stance.count = 0;
  if (agent.state != DT_CROWDAGENT_STATE_WALKING || agent.targetState != DT_CROWDAGENT_TARGET_NONE) return false;
  if (!IsZero(agent.vel) || !IsZero(agent.nvel) || !IsZero(agent.dvel) || agent.corridor.getPathCount() != 1)
    return false;
  // Sampling a velocity would read its neighbours (see AvoidanceStandsStill).
  if (agent.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) return false;
  stance.Put(static_cast<uint32_t>(agent.state));
  stance.Put(static_cast<uint32_t>(agent.targetState));
  stance.Put(agent.npos, 3);
  stance.Put(agent.vel, 3);
  stance.Put(agent.dvel, 3);
  stance.Put(agent.nvel, 3);
  stance.Put(agent.desiredSpeed);
  const dtCrowdAgentParams& p = agent.params;
  stance.Put(p.radius);
  stance.Put(p.height);
  stance.Put(p.maxAcceleration);
  stance.Put(p.maxSpeed);
  stance.Put(p.collisionQueryRange);
  stance.Put(p.pathOptimizationRange);
  stance.Put(p.separationWeight);
  stance.Put(static_cast<uint32_t>(p.updateFlags));
  stance.Put(static_cast<uint32_t>(p.obstacleAvoidanceType));
  stance.Put(static_cast<uint32_t>(p.queryFilterType));
  stance.Put(static_cast<uint32_t>(agent.corridor.getFirstPoly()));
  stance.Put(agent.corridor.getPos(), 3);
  stance.Put(agent.corridor.getTarget(), 3);
  stance.Put(agent.boundary.getCenter(), 3);
  if (agent.boundary.getSegmentCount() > Stance::kMaxSegments) return false;
  stance.Put(static_cast<uint32_t>(agent.boundary.getSegmentCount()));
  for (int i = 0; i < agent.boundary.getSegmentCount(); ++i) stance.Put(agent.boundary.getSegment(i), 6);
  // Not its list of neighbours: a standing agent's update reads it only to part it from bodies it
  // touches, and an agent is left out only while none can touch it (see NavigationSystem::Freeze).
  return true;
}

// What the navigation system knows of a crowd slot between updates.
struct Rest {
  // Standing (see TakeStance) when the update under way began.
  bool standing = false;
  // The last update Detour ran on it left it exactly as it found it.
  bool settled = false;
  // Left out of the update under way.
  bool frozen = false;
  // Changed outside Detour's update since the last one (see NavigationSystem::Touch).
  bool touched = true;
  // Found settled and untouched, so its stance was not taken again: it is `after`.
  bool unchanged = false;
  // Its list of neighbours is the one Detour's update would make now, if every agent in its range
  // stands as it did then: made by its last update, and left out since only while all of them were.
  bool listed = false;
  // Left out of the update under way with the neighbours it listed (see KeepsItsNeighbours).
  bool kept = false;
  // Walking, it coasts through the update under way (see NavigationSystem::Coasts), and how many
  // updates it coasted through since it last planned.
  bool coasting = false;
  int coasted = 0;
  Stance before;
  Stance after;
};

}  // namespace StillAgents

struct NavigationSystem::Member {
  NavAgent* agent;
  dtCrowdAgent* state;
  // Where the update starts from, for Detour's test of a neighbour.
  float x, y, z, height, range;
};

struct NavigationSystem::Crowd {
  Scene* scene = nullptr;
  // Before the crowd, which steers over the mesh, so the crowd goes first.
  std::unique_ptr<NavMesh> mesh;
  RecastOwned<dtCrowd> crowd;
  int capacity = 0;
  // By crowd slot.
  std::vector<StillAgents::Rest> rests;
  // This update's agents, in the system's order.
  std::vector<Member> members;
  // Whether this update looks for still agents to leave out.
  bool watched = false;
  // Its neighbour grid's cells are as wide as twice an agent's range (see MakeCrowd).
  bool coarseGrid = true;
  // The widest radius of this update's agents.
  float widest = 0;
};

namespace {

dtCrowdAgentParams BaseParams(const NavMeshSettings& settings) {
  dtCrowdAgentParams params{};
  params.radius = settings.agentRadius;
  params.height = settings.agentHeight;
  params.collisionQueryRange = settings.agentRadius * 12.0f;
  params.pathOptimizationRange = settings.agentRadius * 30.0f;
  params.separationWeight = 0.5f;
  params.updateFlags = kSteering;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  return params;
}

// Detour sizes its neighbour grid's cells to three times the radius it is given, and an agent's
// search for neighbours within its range (twelve radii) then visits some eighty cells. Cells twice
// the range wide make that one to four. In a crowd of up to 32 agents the neighbours found are the
// same: the grid only gathers candidates, all of which fit the 32 Detour takes, and they are then
// tested on their distance (only two at exactly the same distance could come in another order). A
// bigger crowd may have its candidates cut short with either grid, at different ones. The radius
// also widens the box in which Detour looks for an added agent's polygon, which finds the same one,
// as agents are added at points already on the mesh (see Attach, Grow).
RecastOwned<dtCrowd> MakeCrowd(const NavMesh& mesh, int capacity, bool coarseGrid) {
  RecastOwned<dtCrowd> crowd(dtAllocCrowd());
  const float radius = mesh.settings().agentRadius;
  const float gridRadius = coarseGrid ? BaseParams(mesh.settings()).collisionQueryRange * 2.0f / 3.0f : radius;
  if (!crowd || !crowd->init(capacity, gridRadius, &mesh.detour())) return nullptr;
  // Adaptive sampling with a light pull toward the current velocity, 45 samples an agent (Detour's
  // own "good" pattern: seven directions on two rings, refined three times); it gets agents crossing
  // at doorways, pillars and wall ends through (NavAgentTest) with a light separation, as a third
  // ring (66 samples) did at half as much again of the sampling's cost.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.4f;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  crowd->getEditableFilter(0)->setIncludeFlags(mesh.filter().getIncludeFlags());
  crowd->getEditableFilter(0)->setExcludeFlags(0);
  return crowd;
}

void Halt(dtCrowdAgent& agent) {
  dtVset(agent.vel, 0, 0, 0);
  dtVset(agent.dvel, 0, 0, 0);
  dtVset(agent.nvel, 0, 0, 0);
}

}  // namespace

NavigationSystem::NavigationSystem(GeometrySource source, std::unique_ptr<RealTimeSource> stopwatch)
    : _source(source ? std::move(source) : GeometrySource(GatherStaticGeometry)),
      _stopwatch(stopwatch ? std::move(stopwatch) : std::make_unique<SteadyClock>()),
      _straightPath(kMaxStraightPath * 3) {}

NavigationSystem::~NavigationSystem() {
  for (NavAgent* agent : _agents) {
    agent->_system = nullptr;
    agent->_crowdOwner = nullptr;
    agent->_crowdSlot = -1;
  }
}

// Building ---------------------------------------------------------------------------------------

bool NavigationSystem::Build(Scene& scene) {
  NavMeshSettings settings;
  const Json& all = scene.settings();
  if (all.contains("navigation")) {
    std::string error;
    if (!NavMeshSettings::Read(all["navigation"], scene.name(), "/settings/navigation", settings, error)) {
      Log::Error(error);
      return false;
    }
  }
  return Build(scene, _source(scene, settings), settings);
}

bool NavigationSystem::Build(Scene& scene, const NavGeometry& geometry, const NavMeshSettings& settings) {
  DropCrowd(scene);
  const double start = _stopwatch->Now();
  std::string error;
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(geometry, settings, error);
  const double seconds = _stopwatch->Now() - start;
  if (!mesh) {
    Log::Error("Navigation mesh of " + scene.name() + ": " + error);
    return false;
  }
  auto crowd = std::make_unique<Crowd>();
  crowd->scene = &scene;
  crowd->capacity = kFirstCapacity;
  crowd->coarseGrid = _shortcuts;
  crowd->crowd = MakeCrowd(*mesh, crowd->capacity, crowd->coarseGrid);
  crowd->rests.assign(static_cast<std::size_t>(crowd->capacity), StillAgents::Rest{});
  if (!crowd->crowd) {
    Log::Error("Navigation mesh of " + scene.name() + ": Detour could not set up its crowd");
    return false;
  }
  char line[160];
  std::snprintf(line, sizeof line, ": %d polygons on a %d x %d grid, built in %.1f ms", mesh->stats().polygons,
                mesh->stats().gridWidth, mesh->stats().gridDepth, seconds * 1000.0);
  Log::Info("Navigation mesh of " + scene.name() + line);
  crowd->mesh = std::move(mesh);
  _crowds.push_back(std::move(crowd));
  return true;
}

const NavMesh* NavigationSystem::MeshOf(const Scene& scene) {
  BuildWaiting();
  for (const auto& crowd : _crowds)
    if (crowd->scene == &scene) return crowd->mesh.get();
  return nullptr;
}

void NavigationSystem::OnSceneLoaded(Scene& scene) {
  if (scene.settings().contains("navigation")) _waiting.push_back(&scene);
}

void NavigationSystem::BuildWaiting() {
  for (std::size_t i = 0; i < _waiting.size();) {
    Scene& scene = *_waiting[i];
    if (scene.engine().UnloadRequested(scene)) {
      ++i;
      continue;
    }
    _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
    Build(scene);
  }
}

void NavigationSystem::OnSceneUnloading(Scene& scene) {
  _waiting.erase(std::remove(_waiting.begin(), _waiting.end(), &scene), _waiting.end());
  DropCrowd(scene);
}

void NavigationSystem::DropCrowd(const Scene& scene) {
  for (auto it = _crowds.begin(); it != _crowds.end(); ++it) {
    if ((*it)->scene != &scene) continue;
    for (NavAgent* agent : _agents)
      if (agent->_crowdOwner == it->get()) Detach(*agent);
    _crowds.erase(it);
    return;
  }
}

// Agents -----------------------------------------------------------------------------------------

void NavigationSystem::Add(NavAgent& agent) {
  if (agent._system == this) return;
  agent._system = this;
  agent._crowdOwner = nullptr;
  agent._crowdSlot = -1;
  _agents.push_back(&agent);
}

void NavigationSystem::Remove(NavAgent& agent) {
  if (agent._system != this) return;
  Detach(agent);
  agent._system = nullptr;
  _agents.erase(std::find(_agents.begin(), _agents.end(), &agent));
}

void NavigationSystem::ResetPath(NavAgent& agent) {
  auto* crowd = static_cast<Crowd*>(agent._crowdOwner);
  if (!crowd) return;
  Touch(agent);
  crowd->crowd->resetMoveTarget(agent._crowdSlot);
}

NavigationSystem::Crowd* NavigationSystem::CrowdFor(NavAgent& agent) {
  if (!_waiting.empty()) BuildWaiting();
  // An agent made in code may sit in the game scene rather than its level's: it walks the newest
  // level's mesh then.
  Scene& scene = agent.sceneObject().scene();
  for (const auto& crowd : _crowds)
    if (crowd->scene == &scene) return crowd.get();
  return _crowds.empty() ? nullptr : _crowds.back().get();
}

bool NavigationSystem::Place(const Crowd& crowd, const Vector3& point, Vector3& placed, unsigned int& ref) const {
  const NavMeshSettings& settings = crowd.mesh->settings();
  const float center[3] = {point.x, point.y, point.z};
  const float near[3] = {settings.agentRadius * 2, settings.agentHeight, settings.agentRadius * 2};
  // Far off the mesh (inside a wall, beyond the floor) the nearest point anywhere is used.
  const float far[3] = {1e4f, 1e4f, 1e4f};
  float found[3];
  dtNavMeshQuery& query = crowd.mesh->query();
  ref = 0;
  query.findNearestPoly(center, near, &crowd.mesh->filter(), &ref, found);
  if (!ref) query.findNearestPoly(center, far, &crowd.mesh->filter(), &ref, found);
  if (!ref) return false;
  placed = ToVector(found);
  return true;
}

void NavigationSystem::Attach(NavAgent& agent, Crowd& crowd) {
  Vector3 position = agent.transform().position();
  Vector3 placed;
  unsigned int ref = 0;
  if (!Place(crowd, position, placed, ref)) return;
  dtCrowdAgentParams params = BaseParams(crowd.mesh->settings());
  params.maxSpeed = agent._speed;
  params.maxAcceleration = agent._acceleration;
  const float at[3] = {placed.x, placed.y, placed.z};
  int slot = crowd.crowd->addAgent(at, &params);
  if (slot < 0 && Grow(crowd)) slot = crowd.crowd->addAgent(at, &params);
  if (slot < 0) return;
  agent._crowdOwner = &crowd;
  agent._crowdSlot = slot;
  crowd.rests[static_cast<std::size_t>(slot)] = StillAgents::Rest{};
  agent._written = position;
  agent._stopApplied = false;
  if (agent._path == NavAgent::PathState::Pending || agent._path == NavAgent::PathState::Moving)
    agent._path = NavAgent::PathState::Requested;
}

void NavigationSystem::Detach(NavAgent& agent) {
  if (auto* crowd = static_cast<Crowd*>(agent._crowdOwner)) {
    crowd->crowd->removeAgent(agent._crowdSlot);
    crowd->rests[static_cast<std::size_t>(agent._crowdSlot)] = StillAgents::Rest{};
  }
  agent._crowdOwner = nullptr;
  agent._crowdSlot = -1;
  agent._velocity = Vector3::Zero();
}

bool NavigationSystem::Grow(Crowd& crowd) {
  auto bigger = MakeCrowd(*crowd.mesh, crowd.capacity * 2, crowd.coarseGrid);
  if (!bigger) return false;
  // Members move over where they stand; a path being walked is asked for again.
  for (NavAgent* agent : _agents) {
    if (agent->_crowdOwner != &crowd) continue;
    const dtCrowdAgent* old = crowd.crowd->getAgent(agent->_crowdSlot);
    const int slot = bigger->addAgent(old->npos, &old->params);
    agent->_crowdSlot = slot;
    if (agent->_path == NavAgent::PathState::Pending || agent->_path == NavAgent::PathState::Moving)
      agent->_path = NavAgent::PathState::Requested;
  }
  crowd.crowd = std::move(bigger);
  crowd.capacity *= 2;
  crowd.rests.assign(static_cast<std::size_t>(crowd.capacity), StillAgents::Rest{});
  return true;
}

void NavigationSystem::Warp(NavAgent& agent, const Vector3& position) {
  auto& crowd = *static_cast<Crowd*>(agent._crowdOwner);
  Vector3 placed;
  unsigned int ref = 0;
  if (!Place(crowd, position, placed, ref)) return;
  Touch(agent);
  dtCrowdAgent* moved = crowd.crowd->getEditableAgent(agent._crowdSlot);
  const float at[3] = {placed.x, placed.y, placed.z};
  moved->corridor.reset(ref, at);
  moved->boundary.reset();
  dtVcopy(moved->npos, at);
  Halt(*moved);
  moved->ncorners = 0;
  moved->nneis = 0;
  moved->topologyOptTime = 0;
  moved->state = DT_CROWDAGENT_STATE_WALKING;
  agent._written = position;
  if (agent._path == NavAgent::PathState::Pending || agent._path == NavAgent::PathState::Moving)
    agent._path = NavAgent::PathState::Requested;
}

namespace {

}  // namespace

// Detour's own test for a neighbour within `range`.
bool NavigationSystem::InRange(const Member& self, const Member& other, float range) {
  if (std::fabs(self.y - other.y) >= (self.height + other.height) / 2.0f) return false;
  const float dx = self.x - other.x;
  const float dz = self.z - other.z;
  return dx * dx + dz * dz <= range * range;
}

void NavigationSystem::Gather(Crowd& crowd) {
  crowd.members.clear();
  crowd.widest = 0;
  for (NavAgent* agent : _agents)
    if (agent->_crowdOwner == &crowd) {
      dtCrowdAgent* state = crowd.crowd->getEditableAgent(agent->_crowdSlot);
      crowd.members.push_back({agent, state, state->npos[0], state->npos[1], state->npos[2], state->params.height,
                               state->params.collisionQueryRange});
      crowd.widest = std::max(crowd.widest, state->params.radius);
    }
}

namespace {

// Detour's avoidance samples velocities round the wanted one within the agent's speed and keeps the
// one of least penalty: most of a crowd's update. Two kinds of agent walk no path and are given
// their wanted velocity, zero, without it:
// - one whose speed is nought, following a target: every sample would be zero;
// - one without a target. Sampling could give it a sidestep out of a walker's way, or off a wall it
//   touches; it stands its ground instead, the walkers steer round it and collisions still part
//   bodies that meet.
bool AvoidanceStandsStill(const dtCrowdAgent& state, float maxSpeed) {
  if (state.state != DT_CROWDAGENT_STATE_WALKING) return false;
  if (state.targetState != DT_CROWDAGENT_TARGET_NONE)
    return maxSpeed == 0 && state.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
  return state.dvel[0] == 0 && state.dvel[1] == 0 && state.dvel[2] == 0;
}

}  // namespace

void NavigationSystem::UpdateParameters(Crowd& crowd, const Member& member, float seconds) {
  NavAgent& agent = *member.agent;
  dtCrowdAgent* state = member.state;
  dtCrowdAgentParams params = state->params;
  params.maxAcceleration = agent._acceleration;
  params.updateFlags = kSteering;
  params.maxSpeed = agent._speed;
  if (agent._stopped) {
    params.maxSpeed = 0;
    if (!agent._stopApplied) {
      Touch(agent);
      Halt(*state);
    }
  } else if (agent._path == NavAgent::PathState::Moving && state->ncorners > 0 &&
             (state->cornerFlags[state->ncorners - 1] & DT_STRAIGHTPATH_END)) {
    // Detour slows an agent down linearly within two radii of its goal, which never quite gets
    // there. Undo that and brake as a body does instead: no faster than sqrt(2 a d), so it stops
    // on its destination in finite time.
    const float slowDown = params.radius * 2.0f;
    const float toGoal = Distance2D(state->npos, &state->cornerVerts[(state->ncorners - 1) * 3]);
    if (toGoal < slowDown) {
      const float braking = std::max(toGoal - agent._stoppingDistance, 0.0f);
      float wanted = std::min(agent._speed, std::sqrt(2.0f * std::max(agent._acceleration, 0.1f) * braking));
      wanted = std::max(wanted, std::min(agent._speed, 0.25f));
      const float scale = std::max(toGoal, 1e-3f) / slowDown;
      params.maxSpeed = std::min(wanted / scale, agent._speed * 50.0f);
      // Sampling avoidance velocities around a boosted speed is coarse; the last stretch goes straight.
      params.updateFlags = kSteering & ~DT_CROWD_OBSTACLE_AVOIDANCE;
    }
  }
  if (agent._pushSeconds > 0) params.updateFlags &= ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION);
  if (params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) {
    if (AvoidanceStandsStill(*state, params.maxSpeed)) params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
  }
  agent._stopApplied = agent._stopped;
  const dtCrowdAgentParams& now = state->params;
  StillAgents::Rest& rest = crowd.rests[static_cast<std::size_t>(agent._crowdSlot)];
  rest.coasting = Coasts(crowd, member, params, seconds);
  if (rest.coasting) return;
  // After coasting the velocity may change by as many updates' worth, so that the agent turns and
  // speeds up as it would have over all of them.
  params.maxAcceleration *= static_cast<float>(1 + rest.coasted);
  if (now.maxSpeed != params.maxSpeed || now.maxAcceleration != params.maxAcceleration ||
      now.updateFlags != params.updateFlags) {
    Touch(agent);
    crowd.crowd->updateAgentParameters(agent._crowdSlot, &params);
  }
}

void NavigationSystem::SubmitRequest(NavAgent& agent) {
  auto& crowd = *static_cast<Crowd*>(agent._crowdOwner);
  Vector3 placed;
  unsigned int ref = 0;
  agent._stalledSeconds = 0;
  if (!Place(crowd, agent._destination, placed, ref)) {
    agent._path = NavAgent::PathState::Failed;
    return;
  }
  const float at[3] = {placed.x, placed.y, placed.z};
  Touch(agent);
  agent._path = crowd.crowd->requestMoveTarget(agent._crowdSlot, ref, at) ? NavAgent::PathState::Pending
                                                                            : NavAgent::PathState::Failed;
}

void NavigationSystem::OnNavigate(float seconds) {
  if (!_waiting.empty()) BuildWaiting();
  ++_updates;
  for (std::size_t i = 0; i < _agents.size(); ++i) {
    NavAgent& agent = *_agents[i];
    if (!agent._crowdOwner) {
      if (Crowd* crowd = CrowdFor(agent)) Attach(agent, *crowd);
      if (!agent._crowdOwner) continue;
    }
    const Vector3 position = agent.transform().position();
    if (Vector3::Distance(position, agent._written) > kMovedByCode) Warp(agent, position);
    if (agent._path == NavAgent::PathState::Requested) SubmitRequest(agent);
  }
  // Once every agent stands where this update starts from, so each sees its neighbours there.
  for (const auto& crowd : _crowds) {
    Gather(*crowd);
    for (const Member& member : crowd->members) UpdateParameters(*crowd, member, seconds);
  }
  if (seconds > 0) {
    _skipped = 0;
    _coasted = 0;
    for (const auto& crowd : _crowds) {
      Freeze(*crowd, seconds);
      LeaveOutCoasting(*crowd);
      crowd->crowd->update(seconds, nullptr);
      Thaw(*crowd, seconds);
      Coast(*crowd, seconds);
    }
  }
  for (NavAgent* agent : _agents)
    if (agent->_crowdOwner && !(seconds > 0 && LeftOut(*agent))) AfterUpdate(*agent, seconds);
}

// Detour's obstacle avoidance samples some forty-five velocities for each walking agent: most of an
// update's cost. A walker at its planned velocity, with no other walker in its range, no body it
// could touch and its path's end not near, plans only every other update and keeps its velocity in
// between: it moves on along its corridor as Detour moves it, unsteered, and the next plan may
// change its velocity by both updates' worth (see UpdateParameters). Its course then lags by at
// most an update's turn: millimetres on a straight, a centimetre or two through a turn. Walkers
// steering round each other always plan: their avoidance is where a small difference grows.
bool NavigationSystem::Coasts(const Crowd& crowd, const Member& member, const dtCrowdAgentParams& wanted,
                              float seconds) const {
  constexpr uint64_t kStride = 2;
  if (!_coasting || seconds <= 0) return false;
  const NavAgent& agent = *member.agent;
  const dtCrowdAgent& state = *member.state;
  if ((_updates + static_cast<uint64_t>(agent._crowdSlot)) % kStride != 0) return false;
  if (agent._path != NavAgent::PathState::Moving || agent._stopped || state.state != DT_CROWDAGENT_STATE_WALKING ||
      state.targetState != DT_CROWDAGENT_TARGET_VALID || state.ncorners == 0)
    return false;
  const dtCrowdAgentParams& now = state.params;
  if (!(wanted.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) || wanted.updateFlags != now.updateFlags ||
      wanted.maxSpeed != now.maxSpeed)
    return false;
  // Only at its planned velocity: one speeding up, slowing down or turning plans every update.
  if (dtVdist2DSqr(state.vel, state.nvel) > kSteadyVelocity * kSteadyVelocity) return false;
  const float speed = dtVlen(state.vel);
  const float travel = speed * seconds * 2.0f;
  const int last = state.ncorners - 1;
  if (state.cornerFlags[last] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) return false;
  if ((state.cornerFlags[last] & DT_STRAIGHTPATH_END) &&
      dtVdist2D(state.npos, &state.cornerVerts[last * 3]) <= agent._stoppingDistance + now.radius * 2.0f + travel)
    return false;
  // Walkers steering round each other plan every update, and none coasts into a body.
  for (const Member& other : crowd.members) {
    if (&other == &member) continue;
    const dtCrowdAgent& them = *other.state;
    const float theirTravel = dtVlen(them.vel) * seconds * 2.0f;
    const float reach = theirTravel > 0 ? now.collisionQueryRange + travel + theirTravel
                                        : now.radius + them.params.radius + travel;
    if (dtVdist2DSqr(state.npos, them.npos) <= reach * reach) return false;
  }
  return true;
}

void NavigationSystem::LeaveOutCoasting(Crowd& crowd) {
  for (const Member& member : crowd.members)
    if (crowd.rests[static_cast<std::size_t>(member.agent->_crowdSlot)].coasting)
      member.state->state = DT_CROWDAGENT_STATE_INVALID;
}

// What Detour's update does to a walking agent whose new velocity is its old one: integrates it and
// keeps the agent on its corridor, and counts the time toward its next replan and path optimisation.
void NavigationSystem::Coast(Crowd& crowd, float seconds) {
  for (const Member& member : crowd.members) {
    StillAgents::Rest& rest = crowd.rests[static_cast<std::size_t>(member.agent->_crowdSlot)];
    if (!rest.coasting) {
      rest.coasted = 0;
      continue;
    }
    ++rest.coasted;
    rest.coasting = false;
    ++_coasted;
    dtCrowdAgent& state = *member.state;
    state.state = DT_CROWDAGENT_STATE_WALKING;
    if (dtVlen(state.vel) > 0.0001f)
      dtVmad(state.npos, state.npos, state.vel, seconds);
    else
      dtVset(state.vel, 0, 0, 0);
    state.corridor.movePosition(state.npos, &crowd.mesh->query(), crowd.crowd->getFilter(0));
    dtVcopy(state.npos, state.corridor.getPos());
    state.targetReplanTime += seconds;
    state.topologyOptTime += seconds;
  }
}

// Detour's update neither steers a standing agent (no target, no velocity) nor plans it a velocity;
// it changes it only through what it reads of itself, and through the bodies it parts from it,
// never through the frame's length (but for the time since its last plan, which Thaw adds). So an
// agent whose last update left it exactly as it found it, unchanged since, and which no agent the
// update moves can reach, would come out of this update the same again (but for its list of
// neighbours, which Detour makes anew before it next reads it): the update leaves it out, as an
// agent not walking, which Detour neither moves nor steers but still counts as others' neighbour.
// Past 32 agents the crowd is always updated in full.
void NavigationSystem::Freeze(Crowd& crowd, float seconds) {
  constexpr std::size_t kMaxFrozenCrowd = 32;
  crowd.watched = _shortcuts && crowd.members.size() <= kMaxFrozenCrowd;
  bool any = false;
  for (const Member& member : crowd.members) {
    StillAgents::Rest& rest = crowd.rests[static_cast<std::size_t>(member.agent->_crowdSlot)];
    if (!crowd.watched) {
      rest.settled = rest.frozen = false;
      rest.listed = !rest.coasting;
      continue;
    }
    // Settled and untouched since, it stands as the last update left it.
    rest.unchanged = rest.settled && !rest.touched;
    if (rest.unchanged) {
      rest.standing = rest.frozen = true;
    } else {
      rest.standing = StillAgents::TakeStance(*member.state, rest.before);
      rest.frozen = rest.standing && rest.settled && rest.before == rest.after;
    }
    any = any || rest.frozen;
  }
  if (!any) return;
  for (bool changed = true; changed;) {
    changed = false;
    for (const Member& member : crowd.members) {
      StillAgents::Rest& rest = crowd.rests[static_cast<std::size_t>(member.agent->_crowdSlot)];
      if (!rest.frozen) continue;
      // The pass that changes nothing leaves each agent's answer for the frozen set as it ends.
      rest.kept = rest.listed && KeepsItsNeighbours(crowd, member);
      if (!rest.kept && !OutOfReach(crowd, member, seconds)) {
        rest.frozen = false;
        changed = true;
      }
    }
  }
  for (const Member& member : crowd.members) {
    StillAgents::Rest& rest = crowd.rests[static_cast<std::size_t>(member.agent->_crowdSlot)];
    if (rest.frozen) {
      member.state->state = DT_CROWDAGENT_STATE_INVALID;
      ++_skipped;
      // Left out for being out of reach, its list may miss agents that came into range.
      rest.listed = rest.kept;
    } else if (rest.unchanged) {
      // Updated after all: Thaw compares with where it starts from.
      rest.before = rest.after;
    }
  }
}

// Detour's update moves an agent by its velocity, which may change by its acceleration, and parts
// bodies that overlap in four rounds, each moving an agent at most 0.35 of the widest overlap:
// 1.4 times two radii in all. An agent not left out comes no further than that. A body touching a
// frozen one keeps it out of the update too: the two were parted in balance with whatever else
// touched them, which may have gone since.
bool NavigationSystem::OutOfReach(const Crowd& crowd, const Member& member, float seconds) {
  const dtCrowdAgent& self = *member.state;
  for (const Member& other : crowd.members) {
    if (&other == &member) continue;
    const dtCrowdAgent& them = *other.state;
    float reach = self.params.radius + them.params.radius;
    if (!crowd.rests[static_cast<std::size_t>(other.agent->_crowdSlot)].frozen) {
      const float travel = (dtVlen(them.vel) + them.params.maxAcceleration * seconds) * seconds;
      reach += travel + 1.4f * (them.params.radius + crowd.widest);
    }
    if (dtVdist2DSqr(self.npos, them.npos) <= reach * reach) return false;
  }
  return true;
}

bool NavigationSystem::KeepsItsNeighbours(const Crowd& crowd, const Member& member) {
  const dtCrowdAgent& self = *member.state;
  int inRange = 0;
  for (const Member& other : crowd.members) {
    if (&other == &member) continue;
    // Seen from either side.
    const bool seen = InRange(member, other, member.range);
    if (!seen && !InRange(member, other, other.range)) continue;
    if (!crowd.rests[static_cast<std::size_t>(other.agent->_crowdSlot)].frozen) return false;
    if (!seen) continue;
    ++inRange;
    bool listed = false;
    for (int i = 0; i < self.nneis; ++i) listed = listed || self.neis[i].idx == other.agent->_crowdSlot;
    if (!listed) return false;
  }
  return inRange == self.nneis;
}

void NavigationSystem::Thaw(Crowd& crowd, float seconds) {
  if (!crowd.watched) return;
  for (const Member& member : crowd.members) {
    StillAgents::Rest& rest = crowd.rests[static_cast<std::size_t>(member.agent->_crowdSlot)];
    rest.touched = false;
    if (rest.frozen) {
      member.state->state = DT_CROWDAGENT_STATE_WALKING;
      // The one thing the update changes in every walking agent, standing or not: the time since
      // its path was last planned, which orders the agents waiting for a long path. Added as
      // Detour adds it.
      member.state->targetReplanTime += seconds;
      continue;
    }
    const bool standing = rest.standing && StillAgents::TakeStance(*member.state, rest.after);
    rest.settled = standing && rest.after == rest.before;
    rest.listed = !rest.coasting;
  }
}

// An agent left out of the update stands as it did, with nothing for AfterUpdate to write.
bool NavigationSystem::LeftOut(const NavAgent& agent) {
  const auto& crowd = *static_cast<const Crowd*>(agent._crowdOwner);
  return crowd.watched && crowd.rests[static_cast<std::size_t>(agent._crowdSlot)].frozen;
}

void NavigationSystem::Touch(const NavAgent& agent) {
  if (auto* crowd = static_cast<Crowd*>(agent._crowdOwner))
    crowd->rests[static_cast<std::size_t>(agent._crowdSlot)].touched = true;
}

void NavigationSystem::Arrive(NavAgent& agent, bool snap) {
  auto& crowd = *static_cast<Crowd*>(agent._crowdOwner);
  Touch(agent);
  dtCrowdAgent* state = crowd.crowd->getEditableAgent(agent._crowdSlot);
  if (snap) {
    float target[3];
    dtVcopy(target, state->corridor.getTarget());
    state->corridor.movePosition(target, &crowd.mesh->query(), crowd.crowd->getFilter(0));
    dtVcopy(state->npos, state->corridor.getPos());
  }
  crowd.crowd->resetMoveTarget(agent._crowdSlot);
  Halt(*state);
  agent._path = NavAgent::PathState::Arrived;
}

void NavigationSystem::AfterUpdate(NavAgent& agent, float seconds) {
  auto& crowd = *static_cast<Crowd*>(agent._crowdOwner);
  const dtCrowdAgent* state = crowd.crowd->getAgent(agent._crowdSlot);
  using PathState = NavAgent::PathState;

  if (agent._path == PathState::Pending) {
    if (state->targetState == DT_CROWDAGENT_TARGET_VALID)
      agent._path = PathState::Moving;
    else if (!Requesting(state->targetState))
      agent._path = PathState::Failed;
  } else if (agent._path == PathState::Moving && state->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    agent._path = PathState::Failed;
  }

  if (agent._path == PathState::Moving && !agent._stopped && state->targetState == DT_CROWDAGENT_TARGET_VALID) {
    // The corners reach at most a few turns ahead: when the last one is the end of the path, their
    // length is the rest of the path.
    float ahead = 0;
    const float* from = state->npos;
    for (int c = 0; c < state->ncorners; ++c) {
      ahead += dtVdist(from, &state->cornerVerts[c * 3]);
      from = &state->cornerVerts[c * 3];
    }
    const bool endInSight =
        state->ncorners == 0 || (state->cornerFlags[state->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (state->ncorners == 0) ahead = dtVdist(state->npos, state->corridor.getTarget());
    const float radius = state->params.radius;
    const float speed = dtVlen(state->vel);
    if (endInSight && ahead <= std::max(agent._stoppingDistance, kArrival)) {
      Arrive(agent, ahead <= kArrival);
    } else if (endInSight && ahead <= agent._stoppingDistance + radius * 2.0f && speed < kStallSpeed && seconds > 0) {
      agent._stalledSeconds += seconds;
      if (agent._stalledSeconds >= kStallSeconds) Arrive(agent, false);
    } else {
      agent._stalledSeconds = 0;
    }
    if (agent._path == PathState::Moving) Unjam(agent, *state, endInSight && ahead <= radius * 2.0f, seconds);
  }

  Transform& transform = agent.transform();
  const Vector3 now = ToVector(state->npos);
  if (Vector3::Distance(now, agent._written) > 1e-6f) {
    transform.SetPosition(now);
    agent._written = transform.position();
  }
  agent._velocity = ToVector(state->vel);
  const Vector3 flat(state->vel[0], 0, state->vel[2]);
  if (!agent._stopped && flat.Magnitude() > kTurnSpeed && seconds > 0) {
    const Quaternion facing = Quaternion::LookRotation(flat, Vector3::Up());
    transform.SetRotation(Quaternion::RotateTowards(transform.rotation(), facing, agent._angularSpeed * seconds));
  }
}

void NavigationSystem::Unjam(NavAgent& agent, const dtCrowdAgent& state, bool nearEnd, float seconds) {
  if (agent._pushSeconds > 0) {
    agent._pushSeconds = std::max(0.0f, agent._pushSeconds - seconds);
    return;
  }
  const bool crawling = !nearEnd && dtVlen(state.vel) < kCrawlShare * agent._speed;
  agent._slowSeconds = crawling ? agent._slowSeconds + seconds : std::max(0.0f, agent._slowSeconds - seconds);
  if (agent._slowSeconds < kCrawlSeconds) return;
  agent._slowSeconds = 0;
  agent._pushSeconds = kPushSeconds;
  // Its neighbours keep avoiding, so the two do not both barge at once.
  auto& crowd = *static_cast<Crowd*>(agent._crowdOwner);
  for (int i = 0; i < state.nneis; ++i)
    for (NavAgent* other : _agents)
      if (other->_crowdOwner == &crowd && other->_crowdSlot == state.neis[i].idx) other->_slowSeconds = 0;
}

float NavigationSystem::RemainingDistance(const NavAgent& agent) const {
  const auto* crowd = static_cast<const Crowd*>(agent._crowdOwner);
  if (!crowd) return std::numeric_limits<float>::infinity();
  if (agent._remainingStamp == _updates) return agent._remaining;
  const dtCrowdAgent* state = crowd->crowd->getAgent(agent._crowdSlot);
  const dtPathCorridor& corridor = state->corridor;
  int count = 0;
  float length = 0;
  if (corridor.getPathCount() > 0 &&
      dtStatusSucceed(crowd->mesh->query().findStraightPath(state->npos, corridor.getTarget(), corridor.getPath(),
                                                             corridor.getPathCount(), _straightPath.data(), nullptr,
                                                             nullptr, &count, kMaxStraightPath))) {
    for (int i = 1; i < count; ++i) length += dtVdist(&_straightPath[(i - 1) * 3], &_straightPath[i * 3]);
    if (count == kMaxStraightPath) length += dtVdist(&_straightPath[(count - 1) * 3], corridor.getTarget());
  } else {
    length = dtVdist(state->npos, corridor.getTarget());
  }
  agent._remaining = length;
  agent._remainingStamp = _updates;
  return length;
}

}  // namespace Platform
