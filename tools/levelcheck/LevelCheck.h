#pragma once

#include <string>
#include <vector>

namespace Tools {

// One fault of a level: the file, the object (its path in the file's hierarchy, empty for the
// file as a whole) and what is wrong.
struct LevelFault {
  std::string file;
  std::string object;
  std::string fault;

  // "levels/level01.json: Guards/Patrol Guard: ...".
  std::string Text() const;
};

// Checks the build under `assetsRoot` as the game would meet it: the game scene's bonus card
// templates, then every level of the build list, each loaded headless on its own. A level must
// load (its references resolve, its components are whole); the player's start, every guard, every
// waypoint of a patrol or routine and the lift must stand on the navigation mesh and be reachable
// from the start, the lift's radius must reach walkable floor; no guard's seeing rays may cover the
// start; every state of a routine must leave (an exit-time transition, and a node that completes).
// `levels` says how many levels were looked at.
std::vector<LevelFault> CheckBuild(const std::string& assetsRoot, int& levels);

}  // namespace Tools
