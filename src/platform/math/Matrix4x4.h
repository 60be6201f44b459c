/*
 * Builds, combines, applies and inverts 4x4 transforms held by value in one array of sixteen
 * floats. A transform usually starts in TRS, is chained by the product with the outermost
 * transform on the left, and is then applied to points or directions. The three multiply methods
 * differ in how much of the matrix they use: the full projection, the affine part, or the upper
 * 3x3 alone.
 */
#pragma once

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Platform {

// Column-major: m[col * 4 + row], the layout GL uploads without transposing. Vectors are
// columns multiplied on the right, so the translation sits in m[12], m[13], m[14].
struct Matrix4x4 {
  float m[16] = {1.0f, 0.0f, 0.0f, 0.0f,
                 0.0f, 1.0f, 0.0f, 0.0f,
                 0.0f, 0.0f, 1.0f, 0.0f,
                 0.0f, 0.0f, 0.0f, 1.0f};  // Default-constructed is the identity.

  static constexpr Matrix4x4 Identity() { return {}; }
  // The default is the identity, so every element has to be cleared here.
  static constexpr Matrix4x4 Zero() {
    Matrix4x4 result;
    for (float& e : result.m) e = 0.0f;
    return result;
  }

  // Row comes first here although storage runs down the columns: (0, 3) is m[12]. Indices are not
  // range-checked.
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

  // Scale first, then rotate, then translate.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    Matrix4x4 result;
    // Each column is a rotated axis times that axis's scale, which is what makes the scale act
    // before the rotation. The formulas hold only for a unit quaternion. For a yaw of 90 degrees,
    // y and w are both about 0.7071, so the third column becomes about (1, 0, 0) times scale.z and
    // +Z lands on +X.
    result(0, 0) = (1.0f - 2.0f * (y * y + z * z)) * scale.x;
    result(1, 0) = 2.0f * (x * y + w * z) * scale.x;
    result(2, 0) = 2.0f * (x * z - w * y) * scale.x;
    result(0, 1) = 2.0f * (x * y - w * z) * scale.y;
    result(1, 1) = (1.0f - 2.0f * (x * x + z * z)) * scale.y;
    result(2, 1) = 2.0f * (y * z + w * x) * scale.y;
    result(0, 2) = 2.0f * (x * z + w * y) * scale.z;
    result(1, 2) = 2.0f * (y * z - w * x) * scale.z;
    result(2, 2) = (1.0f - 2.0f * (x * x + y * y)) * scale.z;
    // The bottom row keeps its default 0, 0, 0, 1, so the result is affine and MultiplyPoint3x4 is
    // enough for it.
    result(0, 3) = position.x;
    result(1, 3) = position.y;
    result(2, 3) = position.z;
    return result;
  }

  // a * b applies b first, then a.
  friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Order matters: with a moving by 5 along x and b doubling, x = 1 goes to 7; swapped, it goes
    // to 12.
    Matrix4x4 result = Zero();
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 4; ++row) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
        result(row, col) = sum;
      }
    }
    return result;
  }

  // Full projective transform, dividing by w.
  constexpr Vector3 MultiplyPoint(Vector3 p) const {
    const Vector3 v = MultiplyPoint3x4(p);
    // For an affine matrix w is 1 and the divide changes nothing; a projection makes it vary with
    // the point.
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return v / w;
  }

  // Affine transforms only: skips the bottom row and the divide.
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }

  // Directions: ignores translation.
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    // Scale still applies, so a unit direction can come back with another length.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  constexpr Matrix4x4 Transpose() const {
    // Writes into a separate matrix, so no element is overwritten before it is read. For a pure
    // rotation the transpose is also the inverse.
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) result(row, col) = (*this)(col, row);
    }
    return result;
  }

  // General inverse by cofactors, in double to keep precision for large translations.
  // A singular (or non-finite) matrix has none and gives the zero matrix.
  Matrix4x4 Inverse() const {
    auto a = [this](int row, int col) { return static_cast<double>((*this)(row, col)); };
    // The s values are the 2x2 determinants of the top two rows and the c values those of the
    // bottom two, one for each pair of columns. Both the determinant and the cofactors reuse them.
    const double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    const double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    // Each s is paired with the c of the two columns it leaves out. For a scale of (2, 3, 4), s0
    // is 6 and c5 is 4, the other products vanish, and det is 24.
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // NaN passes the zero test, hence the second check. Only an exact zero counts as singular, so
    // a nearly singular matrix still gets an inverse, with very large elements.
    if (det == 0.0 || !std::isfinite(det)) return Zero();

    // Cofactors already transposed, so inv[row][col] belongs to element (col, row). In the scale
    // example the first entry is 3 * 4 = 12, and 12 / 24 gives the expected 0.5.
    const double inv[4][4] = {
        {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
         a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
        {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
         -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
        {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
         a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
        {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
         -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0}};

    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) result(row, col) = static_cast<float>(inv[row][col] / det);
    }
    return result;
  }

  // Exact, element by element.
  friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    // A NaN element makes a matrix unequal even to itself.
    for (int i = 0; i < 16; ++i) {
      if (a.m[i] != b.m[i]) return false;
    }
    return true;
  }
  friend constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

}  // namespace Platform
