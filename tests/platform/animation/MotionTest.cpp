/*
 * Checks the poses that built-in motions write to a hierarchy of transforms. Each test builds its
 * objects, attaches an animator with a JSON controller, chooses a state and start time with
 * Play(), and reads local rotations and positions after Update(). Update(0) is enough to apply a
 * pose, so a motion can be examined at an exact point of its cycle. The positions set while
 * building the objects are the rest pose to which bones return.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {

class MotionTest : public ::testing::Test {
 protected:
  // Binds a reference obtained from runner, which therefore has to stay declared before animation.
  MotionTest() : animation(runner.engine().AddSubsystem<AnimationSystem>()) {
    scene = &runner.engine().CreateEmptyScene("Test");
  }

  // A character as the game builds one from primitives: the hips carry the torso and legs.
  SceneObject& Character() {
    SceneObject& root = scene->CreateObject("Guard");
    SceneObject& body = scene->CreateObject("Body", &root.transform());
    body.transform().SetLocalPosition({0, 0.9f, 0});
    SceneObject& torso = scene->CreateObject("Torso", &body.transform());
    torso.transform().SetLocalPosition({0, 0.3f, 0});
    scene->CreateObject("Head", &torso.transform()).transform().SetLocalPosition({0, 0.5f, 0});
    scene->CreateObject("ArmL", &torso.transform()).transform().SetLocalPosition({-0.3f, 0.4f, 0});
    scene->CreateObject("ArmR", &torso.transform()).transform().SetLocalPosition({0.3f, 0.4f, 0});
    scene->CreateObject("LegL", &body.transform()).transform().SetLocalPosition({-0.15f, 0, 0});
    scene->CreateObject("LegR", &body.transform()).transform().SetLocalPosition({0.15f, 0, 0});
    return root;
  }

  Animator& Run(SceneObject& object, const std::string& text) {
    std::string error;
    auto controller = AnimatorController::Parse("animation/test.json", text, animation.behaviours(), error);
    // Does not stop the test, as ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(controller, nullptr) << error;
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(controller);
    return animator;
  }

  // Dereferences the result of Find() unchecked, so the path has to match a name chain built by
  // Character().
  static Transform& Bone(SceneObject& root, const char* path) { return *root.transform().Find(path); }
  // The angle a hanging limb swings forward (+) or back (-), in degrees.
  static float Swing(Transform& limb) {
    const Vector3 down = limb.localRotation() * Vector3::Down();
    return std::atan2(down.z, -down.y) * Mathf::kRad2Deg;
  }

  HeadlessRunner runner;
  AnimationSystem& animation;
  Scene* scene = nullptr;
};

// Base has no bone list and can pose the whole body, while Arms is limited to two bones. Its first
// state, Relaxed, has no motion, so the arms layer adds nothing until a test plays Ready. The
// parameter "speed" only blends the stride; it is not the playback speed.
const char* kCharacter = R"({
  "parameters": [ { "name": "speed", "type": "float" } ],
  "layers": [ { "name": "Base",
    "states": [ { "name": "Idle", "length": 2, "loop": true, "motion": "idle" },
                { "name": "Walk", "length": 1, "loop": true, "motion": { "type": "walk", "blend": "speed", "stride": 30, "runStride": 50 } },
                { "name": "Died", "length": 1, "motion": "death" } ] },
    { "name": "Arms", "bones": ["ArmL", "ArmR"],
      "states": [ { "name": "Relaxed", "motion": "none" }, { "name": "Ready", "motion": "ready" } ] } ] })";

TEST_F(MotionTest, WalkAndRunAreBlendedByTheFloatParameter) {
  SceneObject& guard = Character();
  Animator& animator = Run(guard, kCharacter);
  struct Case {
    float speed;
    float legSwing;  // at a quarter of the cycle, where the left leg is furthest forward
  };
  // The blend has two straight parts: from 0 to the stride of 30 at speed 0.5, then on to the
  // runStride of 50 at 1. So 0.25 gives 30 / 2 = 15, and 0.75 gives 30 + 20 / 2 = 40.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{0.25f, 15.0f}, Case{0.5f, 30.0f}, Case{0.75f, 40.0f}, Case{1.0f, 50.0f}}) {
    animator.SetFloat("speed", c.speed);
    // The explicit start time puts every case back at the same point of the cycle, even though
    // Walk is already playing.
    animator.Play("Walk", 0, 0.25f);
    animator.Update(0);
    EXPECT_NEAR(Swing(Bone(guard, "Body/LegL")), c.legSwing, 0.01f) << "speed " << c.speed;
    EXPECT_NEAR(Swing(Bone(guard, "Body/LegR")), -c.legSwing, 0.01f) << "speed " << c.speed;
  }
  // The cycle is 1 second long at any blend, so this moves it from 0.25 to 0.75. The parameter is
  // still 1 from the last case, hence the full 50 degrees.
  animator.Update(0.5f);
  EXPECT_NEAR(Swing(Bone(guard, "Body/LegL")), -50.0f, 0.01f) << "half a cycle on, the legs have changed places";
}

TEST_F(MotionTest, UpdateZeroPosesTheNewStateAtOnceAndUnposedBonesReturnToRest) {
  SceneObject& guard = Character();
  Animator& animator = Run(guard, kCharacter);
  Transform& body = Bone(guard, "Body");
  Transform& leg = Bone(guard, "Body/LegL");
  animator.SetFloat("speed", 1);
  animator.Play("Walk", 0, 0.25f);
  animator.Update(0);
  // Makes sure the leg has really left its rest pose, otherwise the checks below could pass
  // without anything being replaced.
  EXPECT_GT(Swing(leg), 1.0f);

  // A start time of 1 is the end of the motion, so the final pose is seen without playing the
  // fall.
  animator.Play("Died", 0, 1.0f);
  animator.Update(0);
  EXPECT_NEAR(Swing(leg), 10.0f, 0.01f) << "the death pose replaced the stride in the same call";
  // A copy of the direction, not a reference, so it can be compared with the pose after the next
  // update.
  const Vector3 up = body.localRotation() * Vector3::Up();
  EXPECT_NEAR(up.z, -1.0f, 1e-4f) << "fallen onto the back";
  animator.Update(5);
  EXPECT_NEAR(up.z, (body.localRotation() * Vector3::Up()).z, 1e-6f) << "the last pose holds";

  animator.Play("Idle", 0);
  animator.Update(0);
  EXPECT_NEAR(Swing(leg), 0.0f, 1e-4f) << "idle does not pose the legs: back at rest";
  // 0.9 is the rest height given to the body in Character().
  EXPECT_NEAR(body.localPosition().y, 0.9f, 1e-4f);
}

TEST_F(MotionTest, ALayerPosesOnlyTheBonesItNamesOverTheLayersBelow) {
  SceneObject& guard = Character();
  Animator& animator = Run(guard, kCharacter);
  animator.SetFloat("speed", 0.5f);
  animator.Play("Walk", 0, 0.25f);
  // The two requests go to different layers and are both applied by the single update that
  // follows.
  animator.Play("Ready", 1);
  animator.Update(0);
  EXPECT_NEAR(Swing(Bone(guard, "Body/Torso/ArmL")), 60.0f, 0.5f) << "the guard raises the arms";
  EXPECT_NEAR(Swing(Bone(guard, "Body/LegL")), 30.0f, 0.01f) << "while the legs keep walking";
  // Walking at this point lowers the body by 0.03 from its rest height. The arms layer must leave
  // that alone.
  EXPECT_NEAR(Bone(guard, "Body").localPosition().y, 0.9f - 0.03f, 1e-4f) << "and the body keeps its stride";
}

TEST_F(MotionTest, TheLiftClosesItsDoorsThenClimbs) {
  SceneObject& lift = scene->CreateObject("Lift");
  SceneObject& cabin = scene->CreateObject("Cabin", &lift.transform());
  SceneObject& left = scene->CreateObject("DoorL", &cabin.transform());
  SceneObject& right = scene->CreateObject("DoorR", &cabin.transform());
  // The doors start 1.2 to each side and travel 0.6 towards the middle, ending at -0.6 and 0.6.
  // Their height of 1 is relative to the cabin.
  left.transform().SetLocalPosition({-1.2f, 1, 0});
  right.transform().SetLocalPosition({1.2f, 1, 0});
  Animator& animator = Run(lift, R"({ "layers": [ { "name": "Base", "states": [ { "name": "Open" },
    { "name": "CloseDoorsAndClimb", "length": 4, "motion": { "type": "lift", "doorTravel": 0.6, "climb": 5 } } ] } ] })");
  animator.Update(0);
  animator.Play("CloseDoorsAndClimb");
  animator.Update(0);
  EXPECT_FLOAT_EQ(left.transform().localPosition().x, -1.2f);
  // 1.8 of 4 seconds is 0.45, a point at which the doors have finished and the climb has not
  // begun.
  animator.Update(1.8f);  // 0.45 of the way
  EXPECT_NEAR(left.transform().localPosition().x, -0.6f, 1e-4f);
  EXPECT_NEAR(right.transform().localPosition().x, 0.6f, 1e-4f);
  EXPECT_NEAR(cabin.transform().localPosition().y, 0.0f, 1e-5f) << "the doors shut before the cabin moves";
  // 4.8 seconds in all, past the length of 4, so the motion rests at its end: the cabin at 5 and
  // the doors at 5 + 1 = 6 in world space.
  animator.Update(3);
  EXPECT_NEAR(cabin.transform().localPosition().y, 5.0f, 1e-4f);
  EXPECT_NEAR(left.transform().position().y, 6.0f, 1e-4f) << "the doors ride up with the cabin";
}

}  // namespace
