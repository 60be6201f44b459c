#pragma once

#include <string>

#include "platform/content/JsonFile.h"

namespace Platform {

// How a level's navigation mesh is built: the size of the agents that walk it and the resolution of
// the voxel grid Recast works on. A scene gives them in its settings:
//   "settings": { "navigation": { "agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.3,
//                                 "cellSize": 0.1, "floor": [-20, -20, 20, 20] } }
struct NavMeshSettings {
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  // The highest step an agent walks up; boxes whose top lies this close to the ground are floor.
  float agentClimb = 0.3f;
  float cellSize = 0.1f;
  // Vertical voxel size; 0 picks half the cell size.
  float cellHeight = 0.0f;
  float maxSlope = 45.0f;
  // An optional walkable rectangle at height 0 (min x, min z, max x, max z), for levels whose
  // ground has no collider of its own.
  bool hasFloor = false;
  float floor[4] = {0, 0, 0, 0};

  float EffectiveCellHeight() const { return cellHeight > 0 ? cellHeight : cellSize * 0.5f; }

  // Reads the "navigation" member of a scene's settings at `pointer` of `file`; on a fault fills
  // `error` with the file, the JSON path and what was expected.
  static bool Read(const Json& json, const std::string& file, const std::string& pointer, NavMeshSettings& out,
                   std::string& error);
};

}  // namespace Platform
