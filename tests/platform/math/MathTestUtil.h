#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Platform {

// Readable failure messages; found by GoogleTest through argument-dependent lookup.
inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace Platform

namespace MathTest {

using Platform::Quaternion;
using Platform::Vector3;

// Absolute tolerance: results of rotations carry float noise in components that should be zero.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                       << tolerance << " of " << ::testing::PrintToString(expected);
}

// Same rotation, judged by where the basis goes, so q and -q agree and Quaternion's own
// comparisons are not relied on.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float tolerance = 1e-5f) {
  for (Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
    if (!Near(actual * axis, expected * axis, tolerance)) {
      return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " and "
                                           << ::testing::PrintToString(expected)
                                           << " send " << ::testing::PrintToString(axis)
                                           << " to " << ::testing::PrintToString(actual * axis)
                                           << " and " << ::testing::PrintToString(expected * axis);
    }
  }
  return ::testing::AssertionSuccess();
}

// Angles in degrees compared modulo 360.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 1e-3f) {
  const float delta = Platform::Mathf::DeltaAngle(actual, expected);
  if (std::fabs(delta) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << delta << " degrees from " << expected;
}

}  // namespace MathTest
