/*
 * Checks Matrix4x4's storage layout, its TRS construction, products, inverses and point
 * transforms, and then Color's blending and multiplication. The TRS results are compared with the
 * same transform worked out by quaternion and vector arithmetic, so the matrix code is not judged
 * by itself. NearMatrix absorbs float noise and names the first element that is off, while exact
 * comparisons are kept for values that must come out without rounding, such as the zero matrix
 * that stands for "no inverse".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "MathTestUtil.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace {

using MathTest::Near;
using Platform::Color;
using Platform::Matrix4x4;
using Platform::Quaternion;
using Platform::Vector3;

::testing::AssertionResult NearMatrix(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance) {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (std::fabs(actual(row, col) - expected(row, col)) > tolerance) {
        return ::testing::AssertionFailure() << "element (" << row << ", " << col << ") is "
                                             << actual(row, col) << ", expected " << expected(row, col);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct Transform {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// No scale here has a zero component, because the test that walks this table needs a real inverse.
// The last entry has a negative determinant.
const Transform kTransforms[] = {
    {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
    {{5, -2, 10}, Quaternion::Euler(0, 90, 0), {1, 1, 1}},
    {{-3, 4, 0.5f}, Quaternion::Euler(30, -120, 15), {2, 0.5f, 3}},
    {{100, 0, -250}, Quaternion::Euler(-60, 200, 90), {-1, 1, 1}},  // mirrored
};

TEST(Matrix4x4Layout, ColumnMajorWithTranslationInTheLastColumn) {
  const Matrix4x4 trs = Matrix4x4::TRS({7, 8, 9}, Quaternion::Identity(), {2, 3, 4});
  // Element (row, col) is stored at m[row + 4 * col], so m[12] is (0, 3), the x translation, and
  // m[8] further down is (0, 2).
  EXPECT_EQ(trs.m[12], 7.0f);
  EXPECT_EQ(trs.m[13], 8.0f);
  EXPECT_EQ(trs.m[14], 9.0f);
  EXPECT_EQ(trs(0, 3), 7.0f);
  EXPECT_EQ(trs(1, 1), 3.0f);
  EXPECT_EQ(trs.m[15], 1.0f);
  EXPECT_EQ(Matrix4x4(), Matrix4x4::Identity());

  // A yaw of 90 sends local forward (+Z, the third column) to world right.
  const Matrix4x4 yaw = Matrix4x4::TRS({}, Quaternion::Euler(0, 90, 0), Vector3::One());
  EXPECT_NEAR(yaw(0, 2), 1.0f, 1e-6f);
  EXPECT_NEAR(yaw.m[8], 1.0f, 1e-6f);
}

TEST(Matrix4x4Trs, TransformsLikeScaleThenRotateThenTranslateAndInverseUndoesIt) {
  const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 8}};
  for (const Transform& t : kTransforms) {
    const Matrix4x4 trs = Matrix4x4::TRS(t.position, t.rotation, t.scale);
    const Matrix4x4 inverse = trs.Inverse();
    EXPECT_TRUE(NearMatrix(inverse * trs, Matrix4x4::Identity(), 1e-5f));
    for (Vector3 p : points) {
      const Vector3 expected = t.rotation * Vector3::Scale(t.scale, p) + t.position;
      EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected, 1e-4f));
      // A TRS matrix has the bottom row 0, 0, 0, 1, so w stays 1 and skipping the divide gives the
      // same point.
      EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected, 1e-4f));
      // Directions take rotation and scale but no translation.
      EXPECT_TRUE(Near(trs.MultiplyVector(p), t.rotation * Vector3::Scale(t.scale, p), 1e-4f));
      EXPECT_TRUE(Near(inverse.MultiplyPoint(trs.MultiplyPoint(p)), p, 1e-4f));
    }
  }
}

TEST(Matrix4x4Product, ComposesRightFirstAndTransposeInvertsRotations) {
  const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 1});
  const Matrix4x4 b = Matrix4x4::TRS({-5, 0, 4}, Quaternion::Euler(0, -75, 5), {3, 1, 1});
  const Vector3 p(0.5f, -1, 2);
  EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
  // The wide tolerance makes this check stricter: the two orders must differ by more than 0.01 in
  // some component.
  EXPECT_FALSE(Near((b * a).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-2f));

  const Matrix4x4 rotation = Matrix4x4::TRS({}, Quaternion::Euler(35, 140, -20), Vector3::One());
  EXPECT_TRUE(NearMatrix(rotation.Transpose(), rotation.Inverse(), 1e-6f));
  EXPECT_TRUE(NearMatrix(rotation.Transpose() * rotation, Matrix4x4::Identity(), 1e-6f));
}

TEST(Matrix4x4Inverse, GeneralMatricesAndSingularOnes) {
  // The fixed seed keeps the samples the same from run to run.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> element(-2.0f, 2.0f);
  for (int i = 0; i < 20; ++i) {
    Matrix4x4 m;
    for (float& e : m.m) e = element(rng);  // full rows, projective bottom row included
    const Matrix4x4 inverse = m.Inverse();
    // Inverse reports a matrix it cannot invert by returning zero, and multiplying by that could
    // never give the identity.
    if (inverse == Matrix4x4::Zero()) continue;
    EXPECT_TRUE(NearMatrix(m * inverse, Matrix4x4::Identity(), 1e-3f)) << "sample " << i;
    EXPECT_TRUE(NearMatrix(inverse * m, Matrix4x4::Identity(), 1e-3f)) << "sample " << i;
  }

  // A y scale of 0 squashes space onto a plane, so the determinant is 0 and no inverse exists.
  const Matrix4x4 flattened = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 30, 0), {1, 0, 1});
  EXPECT_EQ(flattened.Inverse(), Matrix4x4::Zero());
  EXPECT_EQ(Matrix4x4::Zero().Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4MultiplyPoint, DividesByW) {
  // x and y stay put while w takes z, the core of a perspective divide.
  Matrix4x4 perspective;
  // Starting from the default identity, these two writes make the bottom row 0, 0, 1, 0, so w = z.
  // The point (2, 4, 2) gets w = 2 and becomes (1, 2, 1), while MultiplyPoint3x4 ignores w and
  // leaves it as it was.
  perspective(3, 2) = 1.0f;
  perspective(3, 3) = 0.0f;
  EXPECT_TRUE(Near(perspective.MultiplyPoint({2, 4, 2}), {1, 2, 1}));
  EXPECT_TRUE(Near(perspective.MultiplyPoint3x4({2, 4, 2}), {2, 4, 2}));
}

TEST(ColorOps, LerpClampsAllFourChannels) {
  const Color from(0, 0.5f, 1, 0);
  const Color to(1, 0.5f, 0, 1);
  EXPECT_TRUE(Color::Approximately(Color::Lerp(from, to, 0.25f), Color(0.25f, 0.5f, 0.75f, 0.25f)));
  EXPECT_EQ(Color::Lerp(from, to, 3.0f), to);
  EXPECT_EQ(Color::Lerp(from, to, -1.0f), from);
  // The product is taken per channel, alpha included: 1 * 0.5 in both red and alpha.
  EXPECT_EQ(Color::Red() * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0, 0, 0.5f));
  EXPECT_EQ(Color::White().a, 1.0f);
  EXPECT_EQ(Color::Clear().a, 0.0f);
}

}  // namespace
