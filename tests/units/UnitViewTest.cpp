/*
 * Drives a unit view against a real animator and scene, without a window, and checks what its
 * calls leave behind. The fixture builds a headless engine with an animation subsystem and an
 * empty scene; each test then makes one unit whose animator runs a controller loaded from file.
 * One test covers the mapping between floor coordinates and the 3D transform, the others read the
 * animator's current state by layer after each request. Frames are stepped in just one place, so
 * the other checks see the effect of the call itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/AnimationComponents.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/math/Vector3.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "units/AnimationUnitView.h"

namespace Game {
namespace {

class TestUnit final : public AnimationUnitView {
 public:
  // The tests build the object in code, so the animator is handed over by hand.
  void SetAnimator(Platform::Animator& animator) { _animator = Platform::Ref<Platform::Animator>(animator); }
};

// A unit on the player's controller, whose second layer (the guard pose) shares Idle, Attack and
// Died but not Walk.
class UnitViewTest : public ::testing::Test {
 protected:
  UnitViewTest() : animation(runner.engine().AddSubsystem<Platform::AnimationSystem>()) {
    Platform::RegisterAnimationComponents(runner.engine().registry());
    scene = &runner.engine().CreateEmptyScene("Level");
  }

  TestUnit& Unit(const std::string& controllerFile = "animation/player.json") {
    Platform::SceneObject& object = scene->CreateObject("Unit");
    auto& animator = object.AddComponent<Platform::Animator>();
    std::string error;
    auto controller = animation.LoadController(controllerFile, error);
    EXPECT_NE(controller, nullptr) << error;
    animator.SetController(controller);
    auto& unit = object.AddComponent<TestUnit>();
    unit.SetAnimator(animator);
    return unit;
  }
  static std::string State(const TestUnit& unit, int layer) {
    return unit.animator()->GetCurrentStateInfo(layer).name();
  }

  // Must stay declared above animation, which is initialised with a reference taken from this
  // runner's engine.
  Platform::HeadlessRunner runner;
  Platform::AnimationSystem& animation;
  Platform::Scene* scene = nullptr;
};

TEST_F(UnitViewTest, PlanarPositionAndHeadingMapOntoTheFloor) {
  TestUnit& unit = Unit();
  unit.transform().SetPosition({7, 1.5f, 9});
  unit.SetPosition({3, -2});
  // Planar y becomes world z, and the old height of 1.5 is reset to 0.
  EXPECT_EQ(unit.transform().position(), Platform::Vector3(3, 0, -2));
  EXPECT_EQ(unit.Position(), Platform::Vector2(3, -2));

  unit.transform().SetLocalEulerAngles({10, 80, 5});
  unit.SetRotation(30);
  // The pitch of 10 and the roll of 5 are cleared, leaving the heading alone.
  EXPECT_TRUE(Platform::Vector3::Distance(unit.transform().localEulerAngles(), {0, 30, 0}) < 1e-3f);
  EXPECT_NEAR(unit.Rotation(), 30, 1e-3f);
  // Heading 90 faces +X.
  unit.SetRotation(90);
  EXPECT_TRUE(Platform::Vector3::Distance(unit.transform().forward(), {1, 0, 0}) < 1e-5f);
}

TEST_F(UnitViewTest, ANewStateShowsAtOnceOnBothLayersThatHoldIt) {
  TestUnit& unit = Unit();
  unit.Walk();
  // No frame has run: the zero-second update applied the request.
  EXPECT_EQ(State(unit, 0), "Walk");
  unit.Attack();
  EXPECT_EQ(State(unit, 0), "Attack");
  EXPECT_EQ(State(unit, 1), "Attack");
  unit.Die();
  EXPECT_EQ(State(unit, 0), "Died");
  EXPECT_EQ(State(unit, 1), "Died");
  EXPECT_TRUE(unit.IsDied());
  unit.Walk();
  EXPECT_FALSE(unit.IsDied());
  EXPECT_EQ(State(unit, 0), "Walk");
  // Layer 1 has no Walk and keeps what it had.
  EXPECT_EQ(State(unit, 1), "Died");
}

TEST_F(UnitViewTest, AttackLeavesIdleToTheControllerAndCanRepeat) {
  TestUnit& unit = Unit();
  unit.Attack();
  // The unit already reports Idle while layer 0 still plays Attack, so its type does not tell what
  // is on screen.
  EXPECT_EQ(unit.animationType(), AnimationType::Idle);
  // The idle request is ignored: the attack plays on until its own transition.
  unit.Idle();
  EXPECT_EQ(State(unit, 0), "Attack");
  // Nothing is asked of the unit here: the return to Idle has to come from the controller within
  // this second.
  runner.StepSeconds(1);
  EXPECT_EQ(State(unit, 0), "Idle");
  unit.Attack();
  // Fails if a second attack in a row were dropped as a repeat of the first.
  EXPECT_EQ(State(unit, 0), "Attack");
}

}  // namespace
}  // namespace Game
