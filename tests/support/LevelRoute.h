#pragma once

#include <DetourNavMeshQuery.h>

#include <functional>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace TestSupport {

// The corners of the shortest walkable way across `level` from `from` to `to` (floor positions),
// from its navigation mesh, which keeps the agents' radius off the walls; empty when there is none.
inline std::vector<Platform::Vector2> Route(Platform::Engine& engine, const Platform::Scene& level,
                                            Platform::Vector2 from, Platform::Vector2 to) {
  auto* navigation = engine.FindSubsystem<Platform::NavigationSystem>();
  const Platform::NavMesh* mesh = navigation ? navigation->MeshOf(level) : nullptr;
  if (!mesh) return {};
  constexpr int kMaxPolys = 256;
  const float extents[3] = {1, 2, 1};
  const float start[3] = {from.x, 0, from.y};
  const float end[3] = {to.x, 0, to.y};
  dtPolyRef startRef = 0, endRef = 0;
  float startPoint[3], endPoint[3];
  dtNavMeshQuery& query = mesh->query();
  if (dtStatusFailed(query.findNearestPoly(start, extents, &mesh->filter(), &startRef, startPoint)) || !startRef ||
      dtStatusFailed(query.findNearestPoly(end, extents, &mesh->filter(), &endRef, endPoint)) || !endRef)
    return {};
  std::vector<dtPolyRef> polys(kMaxPolys);
  int polyCount = 0;
  if (dtStatusFailed(query.findPath(startRef, endRef, startPoint, endPoint, &mesh->filter(), polys.data(), &polyCount,
                                    kMaxPolys)) ||
      polyCount == 0 || polys[static_cast<std::size_t>(polyCount - 1)] != endRef)
    return {};
  std::vector<float> corners(kMaxPolys * 3);
  int cornerCount = 0;
  if (dtStatusFailed(query.findStraightPath(startPoint, endPoint, polys.data(), polyCount, corners.data(), nullptr,
                                            nullptr, &cornerCount, kMaxPolys)))
    return {};
  std::vector<Platform::Vector2> route;
  for (int i = 1; i < cornerCount; ++i)
    route.push_back({corners[static_cast<std::size_t>(i) * 3], corners[static_cast<std::size_t>(i) * 3 + 2]});
  return route;
}

// A thumb on the scripted pointer that walks the player: it lands at `thumb` and holds the knob a
// full stick (`reach` pixels) toward the next corner of the route each frame, up the screen being
// +Z and right +X, until `done` holds. It stays held. False when `done` has not held within
// `seconds` of game time.
inline bool Steer(Platform::HeadlessRunner& runner, Platform::Vector2 thumb, float reach,
                  const std::function<Platform::Vector2()>& position, const std::vector<Platform::Vector2>& route,
                  const std::function<bool()>& done, float seconds) {
  runner.SetPointer(true, thumb);
  runner.Step();
  const float until = Platform::Time::time() + seconds;
  std::size_t next = 0;
  while (!done()) {
    if (Platform::Time::time() > until || route.empty()) return false;
    const Platform::Vector2 at = position();
    // Close enough to a corner that the next leg clears it.
    while (next + 1 < route.size() && Platform::Vector2::Distance(at, route[next]) < 0.5f) ++next;
    Platform::Vector2 toward = route[next] - at;
    if (toward.Magnitude() > 1e-4f) toward = toward.Normalized();
    runner.SetPointer(true, thumb + toward * reach);
    runner.Step();
  }
  return true;
}

}  // namespace TestSupport
