#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/RecastFree.h"

namespace Platform {

// A level's navigation mesh: built once by Recast from the level's boxes, queried through Detour.
class NavMesh {
 public:
  struct Stats {
    int polygons = 0;
    int vertices = 0;
    int gridWidth = 0;
    int gridDepth = 0;
    // Loaded from the geometry's baked file rather than built by Recast.
    bool baked = false;
  };

  // The mesh of `geometry` for agents of `settings`, or nullptr with `error` saying why.
  static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                        std::string& error);
  // Builds the mesh of `geometry` with Recast and writes what Detour needs of it to `path`, keyed
  // by everything Recast was given, for Build to load instead of building; false with `error`.
  static bool Bake(const NavGeometry& geometry, const NavMeshSettings& settings, const std::string& path,
                   std::string& error);
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshSettings& settings() const { return _settings; }
  const Stats& stats() const { return _stats; }

  // The point of the mesh nearest to `point` within `maxDistance` horizontally (and a generous
  // height range), or false when there is none.
  bool SamplePosition(const Vector3& point, float maxDistance, Vector3& nearest) const;
  // Length of the shortest walkable path between two points (each taken to its nearest point on
  // the mesh), or a negative number when no path connects them.
  float PathLength(const Vector3& from, const Vector3& to) const;
  // The corners of that path, from the start's nearest point on the mesh to the end's, into
  // `corners` (cleared first); false when no path connects them.
  bool PathCorners(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const;

  dtNavMesh& detour() const { return *_mesh; }
  dtNavMeshQuery& query() const { return *_query; }
  const dtQueryFilter& filter() const { return *_filter; }

 private:
  NavMesh() = default;

  NavMeshSettings _settings;
  Stats _stats;
  // In this order, so the query (which reads the mesh) goes before the mesh.
  RecastOwned<dtNavMesh> _mesh;
  RecastOwned<dtNavMeshQuery> _query;
  RecastOwned<dtQueryFilter> _filter;
};

}  // namespace Platform
