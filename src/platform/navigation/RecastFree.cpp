/*
 * Lets one deleter type serve every owned Recast and Detour object: the static type of the pointer
 * picks the overload, and with it the matching release call. The library headers are needed only
 * here, since the header gets by with forward declarations.
 */
#include "platform/navigation/RecastFree.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

namespace Platform {

void RecastFree::operator()(rcHeightfield* heightfield) const { rcFreeHeightField(heightfield); }
void RecastFree::operator()(rcCompactHeightfield* heightfield) const { rcFreeCompactHeightfield(heightfield); }
void RecastFree::operator()(rcContourSet* contours) const { rcFreeContourSet(contours); }
void RecastFree::operator()(rcPolyMesh* polygons) const { rcFreePolyMesh(polygons); }
void RecastFree::operator()(rcPolyMeshDetail* detail) const { rcFreePolyMeshDetail(detail); }
void RecastFree::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void RecastFree::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
// The full type must be known here, or delete could not run its destructor.
void RecastFree::operator()(dtQueryFilter* filter) const { delete filter; }
void RecastFree::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
void RecastFree::operator()(unsigned char* tileData) const { dtFree(tileData); }

}  // namespace Platform
