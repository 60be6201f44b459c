/*
 * Pins down the order in which the engine calls behaviour hooks, by comparing a shared log of
 * "name:Hook" entries with the exact sequence expected. HookRecorder and the small behaviours
 * defined here append to that log through the static HookRecorder::log, which the fixture points
 * at its own vector for the length of a test. Create, Enable and Disable are logged inside the
 * call that causes them, whereas Start, Frame and Late come from Step, one whole pass after
 * another. Tests therefore clear the log or check it between calls to tell the two groups apart.
 */
#include <gtest/gtest.h>

#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/HookRecorder.h"

using namespace Platform;
using TestSupport::HookRecorder;
using Log = std::vector<std::string>;

namespace {

// The log is declared before the runner and so outlives it. TearDown unsets the static pointer
// before either member is destroyed, so it never points at a dead vector.
class HookOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { HookRecorder::log = &log; }
  void TearDown() override { HookRecorder::log = nullptr; }

  Log log;
  HeadlessRunner runner;
};

TEST_F(HookOrderTest, PassesRunInSceneOrderAcrossScenesAndObjects) {
  Scene& first = runner.engine().CreateEmptyScene("First");
  Scene& second = runner.engine().CreateEmptyScene("Second");
  // Created out of hierarchy order on purpose: order follows scenes, then depth-first hierarchy.
  SceneObject& b = second.CreateObject("B");
  SceneObject& a = first.CreateObject("A");
  SceneObject& a2 = first.CreateObject("A2", &a.transform());
  SceneObject& a1 = first.CreateObject("A1", &a.transform());
  // A2 was created first, so without this move A1 would come second; the expected log then shows
  // sibling order and not creation order.
  a1.transform().SetAsFirstSibling();
  for (SceneObject* object : {&b, &a, &a2, &a1}) {
    auto& recorder = object->AddComponent<HookRecorder>();
    recorder.tag = object->name();
  }
  // Drops the Create and Enable entries made by AddComponent, leaving what the step itself logs.
  log.clear();
  runner.Step();
  EXPECT_EQ(log, (Log{"A:Start", "A1:Start", "A2:Start", "B:Start", "A:Frame", "A1:Frame", "A2:Frame", "B:Frame",
                      "A:Late", "A1:Late", "A2:Late", "B:Late"}));
}

TEST_F(HookOrderTest, CreateRunsInsideAddComponentAndStartBeforeTheFirstFrame) {
  Scene& scene = runner.engine().CreateEmptyScene("Test");
  SceneObject& object = scene.CreateObject("X");
  object.AddComponent<HookRecorder>();
  EXPECT_EQ(log, (Log{"X:Create", "X:Enable"}));
  runner.Step();
  runner.Step();
  EXPECT_EQ(log, (Log{"X:Create", "X:Enable", "X:Start", "X:Frame", "X:Late", "X:Frame", "X:Late"}));
}

TEST_F(HookOrderTest, InactiveObjectsAndDisabledBehavioursWaitForActivation) {
  Scene& scene = runner.engine().CreateEmptyScene("Test");
  SceneObject& parent = scene.CreateObject("P");
  // Must come before the component is added: on an active object AddComponent would run Create and
  // Enable straight away.
  parent.SetActive(false);
  SceneObject& child = scene.CreateObject("C", &parent.transform());
  auto& recorder = child.AddComponent<HookRecorder>();
  // Keeps Frame and Late entries out of the log, so that only the changes of state are compared.
  recorder.recordFrames = false;
  runner.Step();
  EXPECT_TRUE(log.empty()) << "no hook runs on an object that has never been active";

  parent.SetActive(true);
  // Activating the parent runs the held-back hooks on the child inside the call, before any step.
  EXPECT_EQ(log, (Log{"C:Create", "C:Enable"}));
  recorder.SetEnabled(false);
  runner.Step();
  EXPECT_EQ(log, (Log{"C:Create", "C:Enable", "C:Disable"})) << "a disabled behaviour does not start";
  recorder.SetEnabled(true);
  runner.Step();
  parent.SetActive(false);
  // Start appears once, after the second Enable, because the behaviour was disabled during the
  // step before.
  EXPECT_EQ(log, (Log{"C:Create", "C:Enable", "C:Disable", "C:Enable", "C:Start", "C:Disable"}));
}

TEST_F(HookOrderTest, BehavioursAddedDuringAFrameStartInTheNextOne) {
  struct Spawner final : Behaviour {
    void OnFrame() override {
      // Without this guard the second step would spawn another object and add its entries to the
      // log.
      if (spawned) return;
      spawned = true;
      CreateSceneObject("Late").AddComponent<HookRecorder>();
    }
    bool spawned = false;
  };
  Scene& scene = runner.engine().CreateEmptyScene("Test");
  scene.CreateObject("Spawner").AddComponent<Spawner>();
  runner.Step();
  // The new behaviour misses the late pass too, although that pass runs after the frame pass that
  // created it.
  EXPECT_EQ(log, (Log{"Late:Create", "Late:Enable"}));
  runner.Step();
  EXPECT_EQ(log, (Log{"Late:Create", "Late:Enable", "Late:Start", "Late:Frame", "Late:Late"}));
}

// Behaviours that keep the base's frame or late-frame hook are left out of that pass; these check
// that no behaviour with a hook of its own is left out with them, before and after the passes are
// picked again (a behaviour added, one switched off and on).
class FrameOnly : public Behaviour {
 protected:
  // Writes to the same log as HookRecorder, so the order between different behaviour classes can
  // be compared.
  void OnFrame() override { HookRecorder::log->push_back(sceneObject().name() + ":Frame"); }
};
class LateOnly final : public Behaviour {
 protected:
  void OnLateFrame() override { HookRecorder::log->push_back(sceneObject().name() + ":Late"); }
};
// Its frame hook is its base's own, not the engine's.
class InheritsFrame final : public FrameOnly {};
class NoHooks final : public Behaviour {};

TEST_F(HookOrderTest, OnlyBehavioursWithoutAHookOfTheirOwnAreLeftOutOfItsPass) {
  Scene& scene = runner.engine().CreateEmptyScene("Test");
  scene.CreateObject("A").AddComponent<FrameOnly>();
  scene.CreateObject("Quiet").AddComponent<NoHooks>();
  scene.CreateObject("B").AddComponent<LateOnly>();
  scene.CreateObject("C").AddComponent<InheritsFrame>();
  SceneObject& d = scene.CreateObject("D");
  auto& recorder = d.AddComponent<HookRecorder>();
  const Log frame{"A:Frame", "C:Frame", "D:Frame", "B:Late", "D:Late"};
  // This first step uses up D's Start, so the steps that follow log frame and late hooks alone.
  runner.Step();
  log.clear();
  for (int i = 0; i < 2; ++i) {
    runner.Step();
    EXPECT_EQ(log, frame) << "frame " << i;
    log.clear();
  }

  // A behaviour added, behind one with the base's hooks on its object.
  SceneObject& e = scene.CreateObject("E");
  e.AddComponent<NoHooks>();
  e.AddComponent<LateOnly>();
  recorder.SetEnabled(false);
  runner.Step();
  EXPECT_EQ(log, (Log{"D:Disable", "A:Frame", "C:Frame", "B:Late", "E:Late"}));
  log.clear();
  recorder.SetEnabled(true);
  runner.Step();
  runner.Step();
  // D returns to its place between C and E instead of going to the end, and is not started a
  // second time.
  EXPECT_EQ(log, (Log{"D:Enable", "A:Frame", "C:Frame", "D:Frame", "B:Late", "D:Late", "E:Late", "A:Frame",
                      "C:Frame", "D:Frame", "B:Late", "D:Late", "E:Late"}));
}

TEST_F(HookOrderTest, ABehaviourSwitchedOnByAStartHookStartsInThatPassOrTheNext) {
  // The start pass is left out while nothing changes; a change made by a start hook must still
  // reach the behaviours the pass has gone by.
  struct Switcher final : Behaviour {
    void OnStart() override {
      for (Behaviour* target : targets) target->SetEnabled(true);
    }
    // Not owned; the targets live in the scene for the whole test.
    std::vector<Behaviour*> targets;
  };
  Scene& scene = runner.engine().CreateEmptyScene("Test");
  auto& before = scene.CreateObject("Before").AddComponent<HookRecorder>();
  auto& switcher = scene.CreateObject("Switcher").AddComponent<Switcher>();
  auto& after = scene.CreateObject("After").AddComponent<HookRecorder>();
  for (HookRecorder* recorder : {&before, &after}) {
    recorder->recordFrames = false;
    recorder->SetEnabled(false);
  }
  switcher.targets = {&before, &after};
  log.clear();
  runner.Step();
  // Both are enabled inside Switcher's start hook. The pass has yet to reach After, which starts
  // in it, but has already gone by Before, which must wait for the next step.
  EXPECT_EQ(log, (Log{"Before:Enable", "After:Enable", "After:Start"}));
  runner.Step();
  runner.Step();
  // The third step adds nothing, so neither behaviour starts twice.
  EXPECT_EQ(log, (Log{"Before:Enable", "After:Enable", "After:Start", "Before:Start"}));
}

}  // namespace
