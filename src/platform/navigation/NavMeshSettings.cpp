/*
 * Turns a scene's navigation settings from JSON into range-checked numbers. A member is either the
 * floor rectangle or a name looked up in a table that ties it to its field, limits and error text.
 * The first fault ends the read, with its JSON path in the error. Height against voxel size is
 * checked last, as it depends on several members that may come in any order.
 */
#include "platform/navigation/NavMeshSettings.h"

#include <cmath>

namespace Platform {

namespace {

struct NumberField {
  const char* name;
  float NavMeshSettings::*member;
  float min;  // exclusive
  float max;  // inclusive
  const char* expected;
};

// The lower bound is exclusive, so the members that may be 0 have one just below it. A cellHeight
// of 0 is refused here: half the cell size is had by leaving the member out.
constexpr NumberField kNumbers[] = {
    {"agentRadius", &NavMeshSettings::agentRadius, 0.0f, 10.0f, "expected a radius above 0 and at most 10"},
    {"agentHeight", &NavMeshSettings::agentHeight, 0.0f, 20.0f, "expected a height above 0 and at most 20"},
    {"agentClimb", &NavMeshSettings::agentClimb, -1e-9f, 10.0f, "expected a climb of 0 to 10"},
    {"cellSize", &NavMeshSettings::cellSize, 0.0f, 5.0f, "expected a cell size above 0 and at most 5"},
    {"cellHeight", &NavMeshSettings::cellHeight, 0.0f, 5.0f, "expected a cell height above 0 and at most 5"},
    {"maxSlope", &NavMeshSettings::maxSlope, -1e-9f, 89.0f, "expected a slope of 0 to 89 degrees"},
};

}  // namespace

bool NavMeshSettings::Read(const Json& json, const std::string& file, const std::string& pointer,
                           NavMeshSettings& out, std::string& error) {
  if (!json.is_object()) {
    error = ContentError(file, pointer, std::string("expected an object, found ") + JsonKind(json));
    return false;
  }
  // Filled apart from `out`, which stays as it was on a fault; members not given keep their
  // defaults.
  NavMeshSettings settings;
  for (const auto& [key, value] : json.items()) {
    const std::string at = JsonPath(pointer, key);
    if (key == "floor") {
      if (!value.is_array() || value.size() != 4) {
        error = ContentError(file, at, std::string("expected [minX, minZ, maxX, maxZ], found ") + JsonKind(value));
        return false;
      }
      for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) {
          error = ContentError(file, JsonPath(at, i), std::string("expected a number, found ") + JsonKind(value[i]));
          return false;
        }
        settings.floor[i] = value[i].get<float>();
      }
      // Equal corners fail too, so a floor has an area.
      if (!(settings.floor[0] < settings.floor[2] && settings.floor[1] < settings.floor[3])) {
        error = ContentError(file, at, "expected the minimum corner below the maximum on both axes");
        return false;
      }
      settings.hasFloor = true;
      continue;
    }
    const NumberField* field = nullptr;
    for (const NumberField& candidate : kNumbers)
      if (key == candidate.name) field = &candidate;
    if (!field) {
      // The names are written out by hand: a new row in kNumbers needs its name here as well.
      error = ContentError(file, at,
                           "unknown member (expected agentRadius, agentHeight, agentClimb, cellSize, cellHeight, "
                           "maxSlope or floor)");
      return false;
    }
    if (!value.is_number()) {
      error = ContentError(file, at, std::string("expected a number, found ") + JsonKind(value));
      return false;
    }
    const float number = value.get<float>();
    if (!std::isfinite(number) || number <= field->min || number > field->max) {
      error = ContentError(file, at, field->expected);
      return false;
    }
    settings.*(field->member) = number;
  }
  // Recast counts the agent in voxels; too coarse a grid makes the agent vanish.
  if (settings.agentHeight < settings.EffectiveCellHeight() * 2) {
    // With a cellSize of 2 and no cellHeight, voxels are 1 high, and the default height of 1.8
    // fails against 2.
    error = ContentError(file, JsonPath(pointer, "agentHeight"), "expected at least two cell heights");
    return false;
  }
  out = settings;
  return true;
}

}  // namespace Platform
