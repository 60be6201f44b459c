#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(1000, 500); }
  void TearDown() override { Screen::SetSize(1080, 1920); }

  Camera& MakeCamera(Vector3 position, Vector3 euler, float fov) {
    SceneObject& object = scene.CreateObject("Camera");
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(euler);
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = fov;
    return camera;
  }

  HeadlessRunner runner;
  Scene& scene = runner.engine().CreateEmptyScene("Test");
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f);
  EXPECT_NEAR(actual.y, expected.y, 1e-2f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenPointOfKnownPoints) {
  // 90 degrees vertically: at distance 10 the screen spans 20 units high and 40 wide (aspect 2).
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0}, 90);
  struct Case {
    Vector3 world;
    Vector3 screen;
  };
  const Case cases[] = {
      {{0, 0, 10}, {500, 250, 10}},    // on the axis: the centre
      {{20, 10, 10}, {1000, 500, 10}}, // the top-right corner
      {{-20, -10, 10}, {0, 0, 10}},    // the bottom-left corner: the origin
      {{10, 0, 20}, {625, 250, 20}},   // farther away, closer to the centre
  };
  for (const Case& c : cases) ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0) << "a point behind the camera has a negative depth";
}

TEST_F(CameraTest, FollowsTheCameraPlacementAndHeading) {
  // Heading 90 faces +X; the camera stands at (5, 1, 0), so +X in front of it is the centre and
  // +Z is to its left.
  Camera& turned = MakeCamera({5, 1, 0}, {0, 90, 0}, 90);
  ExpectNear(turned.WorldToScreenPoint({15, 1, 0}), {500, 250, 10});
  EXPECT_LT(turned.WorldToScreenPoint({15, 1, 5}).x, 500);

  // The game's rig: 12 up, 8 back, looking down at 55 degrees. The point on its forward axis is
  // the centre. That axis meets the floor at z = 0.4, so the origin, a little nearer, shows just
  // below the centre.
  Screen::SetSize(1080, 1920);
  Camera& rig = MakeCamera({0, 12, -8}, {55, 0, 0}, 50);
  Vector3 ahead = rig.transform().position() + rig.transform().forward() * 14.0f;
  ExpectNear(rig.WorldToScreenPoint(ahead), {540, 960, 14});
  Vector3 player = rig.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(player.x, 540, 1e-2f);
  EXPECT_LT(player.y, 960);
  EXPECT_GT(player.y, 900);
}

TEST_F(CameraTest, ScreenToWorldPointInvertsWorldToScreenPoint) {
  Camera& camera = MakeCamera({1, 12, -8}, {55, 20, 0}, 50);
  for (Vector3 world : {Vector3(0, 0, 0), Vector3(3, 0, 4), Vector3(-2, 1, 6)}) {
    Vector3 back = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world));
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
  }
}

TEST_F(CameraTest, MainIsTheMarkedEnabledCameraOnAnActiveObject) {
  Camera& other = MakeCamera({}, {}, 60);
  EXPECT_EQ(Camera::main(), nullptr) << "an unmarked camera is not the main camera";
  Camera& marked = MakeCamera({}, {}, 60);
  marked.isMain = true;
  EXPECT_EQ(Camera::main(), &marked);
  marked.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  marked.SetEnabled(true);
  marked.sceneObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Asked every frame, the answer is kept between changes of the scene: each of these must still
  // reach the next question.
  marked.sceneObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &marked) << "switched on again";
  other.isMain = true;
  EXPECT_EQ(Camera::main(), &other) << "the first marked in scene order, though nothing else changed";
  other.isMain = false;
  EXPECT_EQ(Camera::main(), &marked) << "the mark taken off again";
  runner.engine().Destroy(marked.sceneObject());
  runner.Step();
  EXPECT_EQ(Camera::main(), nullptr) << "the main camera destroyed";
  Camera& later = MakeCamera({}, {}, 60);
  later.isMain = true;
  EXPECT_EQ(Camera::main(), &later) << "a camera made and marked later";
}

}  // namespace
