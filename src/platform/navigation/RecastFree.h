#pragma once

#include <memory>

struct rcHeightfield;
struct rcCompactHeightfield;
struct rcContourSet;
struct rcPolyMesh;
struct rcPolyMeshDetail;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtCrowd;

namespace Platform {

// Gives a Recast or Detour object back the way it was made: rcFree* and dtFree* for what their
// allocators made, dtFree for a tile's packed data, delete for the query filter (Detour leaves
// making that to its user). Every such object the navigation holds is a RecastOwned, so none is
// freed by hand and a failed build step leaks nothing.
struct RecastFree {
  void operator()(rcHeightfield* heightfield) const;
  void operator()(rcCompactHeightfield* heightfield) const;
  void operator()(rcContourSet* contours) const;
  void operator()(rcPolyMesh* polygons) const;
  void operator()(rcPolyMeshDetail* detail) const;
  void operator()(dtNavMesh* mesh) const;
  void operator()(dtNavMeshQuery* query) const;
  void operator()(dtQueryFilter* filter) const;
  void operator()(dtCrowd* crowd) const;
  void operator()(unsigned char* tileData) const;
};

template <class T>
using RecastOwned = std::unique_ptr<T, RecastFree>;

}  // namespace Platform
