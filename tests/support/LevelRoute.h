#pragma once

#include <functional>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/Stepping.h"

namespace TestSupport {

// The corners of the shortest walkable way across `level` from `from` to `to` (floor positions),
// from its navigation mesh, which keeps the agents' radius off the walls; empty when there is none.
inline std::vector<Platform::Vector2> Route(Platform::Engine& engine, const Platform::Scene& level,
                                            Platform::Vector2 from, Platform::Vector2 to) {
  auto* navigation = engine.FindSubsystem<Platform::NavigationSystem>();
  const Platform::NavMesh* mesh = navigation ? navigation->MeshOf(level) : nullptr;
  std::vector<Platform::Vector3> corners;
  if (!mesh || !mesh->PathCorners({from.x, 0, from.y}, {to.x, 0, to.y}, corners)) return {};
  std::vector<Platform::Vector2> route;
  for (std::size_t i = 1; i < corners.size(); ++i) route.push_back({corners[i].x, corners[i].z});
  return route;
}

// Where the knob goes this frame to walk the player along `route` from `at`: a full stick (`reach`
// pixels from `thumb`) toward the next corner, up the screen being +Z and right +X. `next` keeps
// the corner reached so far between frames.
inline Platform::Vector2 StickAlong(Platform::Vector2 thumb, float reach, Platform::Vector2 at,
                                    const std::vector<Platform::Vector2>& route, std::size_t& next) {
  // Close enough to a corner that the next leg clears it.
  while (next + 1 < route.size() && Platform::Vector2::Distance(at, route[next]) < 0.5f) ++next;
  Platform::Vector2 toward = route[next] - at;
  if (toward.Magnitude() > 1e-4f) toward = toward.Normalized();
  return thumb + toward * reach;
}

// A thumb on the scripted pointer that walks the player: it lands at `thumb` and holds the knob
// along the route (StickAlong) each frame until `done` holds. It stays held. False when `done` has
// not held within `seconds` of game time.
inline bool Steer(Platform::HeadlessRunner& runner, Platform::Vector2 thumb, float reach,
                  const std::function<Platform::Vector2()>& position, const std::vector<Platform::Vector2>& route,
                  const std::function<bool()>& done, float seconds) {
  runner.SetPointer(true, thumb);
  runner.Step();
  const float until = Platform::Time::time() + seconds;
  std::size_t next = 0;
  while (!done()) {
    if (Platform::Time::time() > until || route.empty()) return false;
    runner.SetPointer(true, StickAlong(thumb, reach, position(), route, next));
    runner.Step();
  }
  return true;
}

// The knob, already down at `thumb`, held along the route for `frames` frames, each advanced by
// `step` (which may record what the frame shows); `stop` ends the walk early.
inline void SteerFrames(Platform::HeadlessRunner& runner, Platform::Vector2 thumb, float reach,
                        const std::function<Platform::Vector2()>& position,
                        const std::vector<Platform::Vector2>& route, int frames, const std::function<void()>& step,
                        const std::function<bool()>& stop = {}) {
  std::size_t next = 0;
  for (int i = 0; i < frames && !route.empty() && !(stop && stop()); ++i) {
    runner.SetPointer(true, StickAlong(thumb, reach, position(), route, next));
    step();
  }
}

// A thumb on the scripted pointer that walks the player a full stick (`reach` pixels from `thumb`)
// toward wherever `target` says each frame, until `done` holds, and then lets go. False when
// `done` has not held within `seconds` of game time. `eachFrame` as StepUntil takes it.
inline bool WalkUntil(Platform::HeadlessRunner& runner, Platform::Vector2 thumb, float reach,
                      const std::function<Platform::Vector2()>& position,
                      const std::function<Platform::Vector2()>& target, const std::function<bool()>& done,
                      float seconds, const std::function<void()>& eachFrame = {}) {
  runner.SetPointer(true, thumb);
  runner.Step();
  const bool reached = StepUntil(
      runner,
      [&] {
        if (done()) return true;
        Platform::Vector2 way = target() - position();
        if (way.SqrMagnitude() > 1e-6f) way = way.Normalized();
        runner.SetPointer(true, thumb + way * reach);
        return false;
      },
      seconds, eachFrame);
  runner.SetPointer(false, thumb);
  runner.Step();
  return reached;
}

}  // namespace TestSupport
