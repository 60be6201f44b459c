/*
 * Builds changed copies of a vector. Arguments are taken by value, so the caller's vector keeps
 * its components and the result must be used.
 */
#pragma once

#include "platform/math/Vector3.h"

namespace Misc {

// Copies of a vector with one component replaced or shifted.
struct Vector3Extension {
  static Platform::Vector3 SetX(Platform::Vector3 vector, float value) { return {value, vector.y, vector.z}; }
  static Platform::Vector3 SetY(Platform::Vector3 vector, float value) { return {vector.x, value, vector.z}; }
  static Platform::Vector3 SetZ(Platform::Vector3 vector, float value) { return {vector.x, vector.y, value}; }
  // Calls nest to change several components: AddX(SetY(v, 0), 2) turns (1, 5, 3) into (3, 0, 3).
  static Platform::Vector3 AddX(Platform::Vector3 vector, float value) { return {vector.x + value, vector.y, vector.z}; }
  static Platform::Vector3 AddY(Platform::Vector3 vector, float value) { return {vector.x, vector.y + value, vector.z}; }
  static Platform::Vector3 AddZ(Platform::Vector3 vector, float value) { return {vector.x, vector.y, vector.z + value}; }
};

}  // namespace Misc
