/*
 * Checks placement, rotation, parenting and active state of objects in a scene by setting local or
 * world values on one transform and reading the results on another. Expected positions are worked
 * out by hand and compared through Near, which allows for rounding. Most tests build a small
 * parent and child chain in the fixture's empty scene and never step the engine, so the results
 * must be right as soon as a setter returns. The last test covers the stamp that tells a reader
 * whether a world matrix has changed.
 */
#include <gtest/gtest.h>

#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  // Measures the distance between the two points, not each axis by itself; a distance equal to the
  // tolerance still passes.
  if ((actual - expected).Magnitude() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class TransformTest : public ::testing::Test {
 protected:
  HeadlessRunner runner;
  Scene& scene = runner.engine().CreateEmptyScene("Test");
};

TEST_F(TransformTest, HeadingsFaceTheConventionalAxes) {
  // Headings are degrees about the y axis: 0 faces +z and 90 faces +x, and -90 must match 270.
  struct Case {
    float heading;
    Vector3 forward;
  } cases[] = {{0, {0, 0, 1}}, {90, {1, 0, 0}}, {180, {0, 0, -1}}, {270, {-1, 0, 0}}, {-90, {-1, 0, 0}}};
  Transform& t = scene.CreateObject("Unit").transform();
  for (const Case& c : cases) {
    t.SetEulerAngles({0, c.heading, 0});
    EXPECT_TRUE(Near(t.forward(), c.forward)) << "heading " << c.heading;
    // The right side is the forward direction of a heading 90 degrees further on: at heading 90 it
    // is (0, 0, -1).
    EXPECT_TRUE(Near(t.right(), Quaternion::Euler(0, c.heading + 90, 0) * Vector3::Forward()));
  }
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
  // Angles come back with whole turns added or taken off: -90 reads as 270 and 450 as 90.
  struct Case {
    Vector3 set;
    Vector3 read;
  } cases[] = {{{0, -90, 0}, {0, 270, 0}}, {{0, 450, 0}, {0, 90, 0}}, {{-30, 0, 0}, {330, 0, 0}},
               {{10, -20, -30}, {10, 340, 330}}, {{0, 360, 0}, {0, 0, 0}}};
  Transform& t = scene.CreateObject("Unit").transform();
  for (const Case& c : cases) {
    t.SetLocalEulerAngles(c.set);
    Vector3 read = t.localEulerAngles();
    for (float angle : {read.x, read.y, read.z}) {
      // The range excludes 360 itself, so a full turn must read as 0 or as something just below
      // 360.
      EXPECT_GE(angle, 0.0f);
      EXPECT_LT(angle, 360.0f);
    }
    // 360 and 0 are the same angle; compare on the circle.
    Vector3 diff{Mathf::DeltaAngle(read.x, c.read.x), Mathf::DeltaAngle(read.y, c.read.y),
                 Mathf::DeltaAngle(read.z, c.read.z)};
    // The tolerance is in degrees here, and wider than the default.
    EXPECT_TRUE(Near(diff, Vector3::Zero(), 1e-2f)) << "set " << c.set.x << "," << c.set.y << "," << c.set.z;
  }
}

TEST_F(TransformTest, ChildPlacementFollowsParentRotationAndScale) {
  Transform& parent = scene.CreateObject("Parent").transform();
  Transform& child = scene.CreateObject("Child", &parent).transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // Scale comes first, then turn, then move: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then
  // (12, 0, 0).
  EXPECT_TRUE(Near(child.position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(parent.InverseTransformPoint(child.position()), {0, 0, 1}));

  // 4 units behind the parent in the world is 2 scaled units to its right.
  child.SetPosition({10, 0, -4});
  EXPECT_TRUE(Near(child.localPosition(), {2, 0, 0}));
}

// World values are kept between reads: each change anywhere up the chain (a grandparent's move,
// turn or scale, a reparenting) must show in the next read of the position,
// the rotation, the scale and the matrix of the object below, and a change elsewhere must not.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
  Transform& top = scene.CreateObject("Top").transform();
  Transform& middle = scene.CreateObject("Middle", &top).transform();
  Transform& leaf = scene.CreateObject("Leaf", &middle).transform();
  Transform& other = scene.CreateObject("Other").transform();
  leaf.SetLocalPosition({0, 0, 1});
  // Reading all four values after each change also makes sure they have been worked out before the
  // next one, so a kept value that is not refreshed would fail there.
  auto expectLeaf = [&](const Vector3& position, const Vector3& forward, float scale, const char* after) {
    EXPECT_TRUE(Near(leaf.position(), position)) << after;
    EXPECT_TRUE(Near(leaf.forward(), forward)) << after;
    EXPECT_TRUE(Near(leaf.lossyScale(), {scale, scale, scale})) << after;
    EXPECT_TRUE(Near(leaf.worldMatrix().MultiplyPoint(Vector3::Zero()), position)) << after << " (matrix)";
  };
  expectLeaf({0, 0, 1}, {0, 0, 1}, 1, "placed");
  top.SetPosition({5, 0, 0});
  expectLeaf({5, 0, 1}, {0, 0, 1}, 1, "the top moved");
  other.SetPosition({100, 0, 0});
  expectLeaf({5, 0, 1}, {0, 0, 1}, 1, "an unrelated object moved");
  top.SetEulerAngles({0, 90, 0});
  // The turn swings the leaf's offset from (0, 0, 1) to (1, 0, 0) around the top, which stands at
  // x = 5.
  expectLeaf({6, 0, 0}, {1, 0, 0}, 1, "the top turned");
  middle.SetLocalScale({3, 3, 3});
  // The leaf's offset lies under the middle's scale, so it grows to 3 and the leaf stands at 5 + 3
  // = 8.
  expectLeaf({8, 0, 0}, {1, 0, 0}, 3, "the middle grew");
  // With false the middle keeps its local values, scale 3 included, and takes on the place and the
  // unturned heading of its new parent.
  middle.SetParent(&other, false);
  expectLeaf({100, 0, 3}, {0, 0, 1}, 3, "the middle moved under another parent");
  other.SetPosition({0, 0, 0});
  expectLeaf({0, 0, 3}, {0, 0, 1}, 3, "the new parent moved");
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
  Transform& a = scene.CreateObject("A").transform();
  Transform& b = scene.CreateObject("B").transform();
  b.SetPosition({5, 0, 5});
  b.SetEulerAngles({0, 90, 0});
  a.SetPosition({1, 0, 0});

  // With true the world placement stays and the local one is recalculated: seen from b, the point
  // (1, 0, 0) becomes (5, 0, -4).
  a.SetParent(&b, true);
  EXPECT_TRUE(Near(a.position(), {1, 0, 0}));
  EXPECT_TRUE(Near(a.forward(), {0, 0, 1}));

  // With false the local values stay, so a now stands at (5, 0, -4) in the world; attaching it
  // again below brings it back to (1, 0, 0).
  a.SetParent(nullptr, false);
  EXPECT_EQ(a.parent(), nullptr);
  Vector3 local = a.localPosition();
  a.SetParent(&b, false);
  EXPECT_TRUE(Near(a.localPosition(), local));
  EXPECT_TRUE(Near(a.position(), b.TransformPoint(local)));
}

TEST_F(TransformTest, SiblingOrderIsKeptAndChangeable) {
  Transform& parent = scene.CreateObject("Parent").transform();
  Transform& first = scene.CreateObject("First", &parent).transform();
  Transform& second = scene.CreateObject("Second", &parent).transform();
  Transform& third = scene.CreateObject("Third", &parent).transform();
  EXPECT_EQ(second.GetSiblingIndex(), 1);
  third.SetAsFirstSibling();
  EXPECT_EQ(&parent.GetChild(0), &third);
  EXPECT_EQ(&parent.GetChild(1), &first);
  first.SetAsLastSibling();
  // The order is now Third, Second, First.
  EXPECT_EQ(&parent.GetChild(2), &first);
  EXPECT_EQ(parent.Find("Second"), &second);
  EXPECT_EQ(scene.Find("Parent/Third"), &third.sceneObject());
  EXPECT_EQ(scene.Find("Parent/Nobody"), nullptr);
}

TEST_F(TransformTest, ActiveInHierarchyFollowsParents) {
  SceneObject& parent = scene.CreateObject("Parent");
  SceneObject& child = scene.CreateObject("Child", &parent.transform());
  parent.SetActive(false);
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag was on all along, so leaving the inactive parent is enough to make it
  // active.
  child.transform().SetParent(nullptr);
  EXPECT_TRUE(child.activeInHierarchy());
}

// What a reader keeps of a world matrix (the renderer's bounds) is keyed by the transform's address
// and stamp: the stamp moves with the matrix, and a transform made in a freed one's place (nothing
// having moved in between) never repeats the freed one's stamp.
TEST_F(TransformTest, WorldStampsMoveWithTheMatrixAndAreNeverRepeatedByALaterTransform) {
  Transform& parent = scene.CreateObject("Parent").transform();
  SceneObject& first = scene.CreateObject("First", &parent);
  Transform& other = scene.CreateObject("Other").transform();
  uint64_t stamp = 0, again = 0;
  // The call writes the current stamp into its argument.
  first.transform().worldMatrix(stamp);
  first.transform().worldMatrix(again);
  EXPECT_EQ(again, stamp) << "nothing moved";
  other.SetPosition({3, 0, 0});
  first.transform().worldMatrix(again);
  EXPECT_EQ(again, stamp) << "an unrelated object moved";
  parent.SetPosition({1, 0, 0});
  first.transform().worldMatrix(again);
  EXPECT_GT(again, stamp) << "the parent moved";

  SceneObject& freed = scene.CreateObject("Freed");
  freed.transform().worldMatrix(stamp);
  // Frees the object at once instead of at the frame's end, so the transform made next may be
  // given the same address.
  runner.engine().DestroyImmediate(freed);
  scene.CreateObject("Later").transform().worldMatrix(again);
  // Must be greater even though the two transforms are unrelated, since a reader that finds the
  // same address can tell them apart only by the stamp.
  EXPECT_GT(again, stamp);
}

}  // namespace
