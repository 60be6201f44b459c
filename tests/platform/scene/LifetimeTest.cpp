/*
 * Checks how long objects, components and plain shared data live once something asks for their
 * end. Destroy only marks its target, which stays usable until the frame is over; after that each
 * Ref to it, or to something below it, reads as empty. The tests hold a Ref or weak pointer across
 * Step and look at it on both sides of the frame's end.
 */
#include <gtest/gtest.h>

#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "support/HookRecorder.h"

using namespace Platform;
using TestSupport::HookRecorder;

namespace {

class LifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override { HookRecorder::log = &log; }
  void TearDown() override { HookRecorder::log = nullptr; }

  std::vector<std::string> log;
  HeadlessRunner runner;
  Scene& scene = runner.engine().CreateEmptyScene("Test");
};

// Destroys its target from its own frame hook, then checks that the target is still usable for
// the rest of the frame.
class Destroyer final : public Behaviour {
 public:
  Ref<SceneObject> target;
  bool targetUsableAfterDestroy = false;

 protected:
  void OnFrame() override {
    // The target is gone after the first frame, so later frames do nothing.
    if (!target) return;
    Destroy(*target);
    targetUsableAfterDestroy = static_cast<bool>(target) && target->name() == "Target";
  }
};

TEST_F(LifetimeTest, RefReadsEmptyOnlyAfterTheFrameEnds) {
  SceneObject& target = scene.CreateObject("Target");
  SceneObject& child = scene.CreateObject("Child", &target.transform());
  auto& recorder = child.AddComponent<HookRecorder>();
  recorder.recordFrames = false;
  Ref<HookRecorder> component(recorder);
  Ref<SceneObject> ref(target);
  auto& destroyer = scene.CreateObject("Destroyer").AddComponent<Destroyer>();
  destroyer.target = ref;

  runner.Step();
  EXPECT_TRUE(destroyer.targetUsableAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(component) << "children and their components go with their parent";
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"Child:Create", "Child:Enable", "Child:Start", "Child:Disable",
                                           "Child:Destroy"}));
  // Only the Destroyer object is left at the root.
  EXPECT_EQ(scene.rootObjects().size(), 1u);
}

TEST_F(LifetimeTest, DelayedDestroyWaitsForGameTime) {
  Ref<SceneObject> ref(scene.CreateObject("Doomed"));
  Destroy(*ref, 0.5f);
  Time::SetTimeScale(0.5f);
  runner.StepSeconds(0.9f);  // 0.45 s of game time
  EXPECT_TRUE(ref);
  // Brings the total to 1.1 s, or 0.55 s of game time, past the 0.5 s delay. The slower time scale
  // counts although it was set after the call to Destroy.
  runner.StepSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(LifetimeTest, DestroyingAComponentLeavesItsObject) {
  SceneObject& object = scene.CreateObject("Holder");
  Ref<HookRecorder> recorder(object.AddComponent<HookRecorder>());
  Destroy(*recorder);
  runner.Step();
  EXPECT_FALSE(recorder);
  EXPECT_TRUE(object.components().empty());
}

TEST_F(LifetimeTest, DereferencingAnEmptyRefFailsLoudly) {
  Ref<SceneObject> ref(scene.CreateObject("Gone"));
  Destroy(*ref);
  runner.Step();
  // The death test runs its statement in a child process, so the abort does not end this one, and
  // the pattern is matched against the child's error output.
  EXPECT_DEATH((void)ref->name(), "Dereferenced an empty Ref");
  Ref<HookRecorder> never;
  EXPECT_DEATH((void)never->tag, "Dereferenced an empty Ref");
}

TEST_F(LifetimeTest, ReleaseAfterFrameKeepsAnObjectUntilTheFrameEnds) {
  struct Owner final : Behaviour {
    std::shared_ptr<int> held = std::make_shared<int>(7);
    // Watches the value without keeping it alive, so it expires once the last owner lets go.
    std::weak_ptr<int> seenDuringFrame;
    void OnFrame() override {
      if (!held) return;
      seenDuringFrame = held;
      // The move leaves held empty, so the check above skips any later frame.
      ReleaseAfterFrame(std::move(held));  // the last owner lets go from inside its own hook
    }
  };
  auto& owner = scene.CreateObject("Owner").AddComponent<Owner>();
  runner.Step();
  EXPECT_TRUE(owner.seenDuringFrame.expired());
}

}  // namespace
