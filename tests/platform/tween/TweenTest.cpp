#include <gtest/gtest.h>

#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace Platform;

namespace {

// Starts a tween from inside a frame, as game code does.
class TweenStarter final : public Behaviour {
 public:
  Tween tween;
  int completions = 0;

 protected:
  void OnStart() override {
    tween = Tween::Scale(transform(), 0, 0.2f).OnComplete([this] { ++completions; });
  }
};

class TweenTest : public ::testing::Test {
 protected:
  // Frames of 1/50 s, so tween times land on frame boundaries exactly.
  HeadlessRunner runner{HeadlessRunner::Options{"assets", 1, 0.02f}};
  Scene& scene = runner.engine().CreateEmptyScene("Tweens");
  SceneObject& pivot = scene.CreateObject("Pivot");

  float Scale() const { return pivot.transform().localScale().x; }
};

TEST_F(TweenTest, ScalesOnGameTimeEasingOutQuadAndCompletesOnce) {
  auto& starter = pivot.AddComponent<TweenStarter>();
  runner.Step();
  EXPECT_TRUE(starter.tween.isActive());
  EXPECT_EQ(Scale(), 1) << "a tween first moves in the frame after it starts";
  runner.StepFrames(5);
  // Halfway: out-quad has covered three quarters of the way.
  EXPECT_NEAR(Scale(), 0.25f, 1e-5f);
  EXPECT_NEAR(pivot.transform().localScale().z, 0.25f, 1e-5f) << "uniform";
  runner.StepFrames(4);
  EXPECT_NEAR(Scale(), 0.01f, 1e-5f);
  EXPECT_EQ(starter.completions, 0);
  runner.Step();
  EXPECT_EQ(Scale(), 0) << "the end value exactly, on time";
  EXPECT_EQ(starter.completions, 1);
  EXPECT_FALSE(starter.tween.isActive());
  runner.StepFrames(5);
  EXPECT_EQ(starter.completions, 1);

  // Game time: at half speed it takes twice as long; stopped time stops it.
  Tween::Scale(pivot.transform(), 1, 0.2f).SetEase(Ease::Linear);
  Time::SetTimeScale(0.5f);
  runner.StepFrames(10);
  EXPECT_NEAR(Scale(), 0.5f, 1e-5f);
  Time::SetTimeScale(0);
  runner.StepFrames(10);
  EXPECT_NEAR(Scale(), 0.5f, 1e-5f);
}

TEST_F(TweenTest, KillStopsEveryTweenOfATransformWhereItStandsWithoutCallbacks) {
  SceneObject& other = scene.CreateObject("Other");
  int completions = 0;
  Tween::Scale(pivot.transform(), 0, 0.25f).OnComplete([&] { ++completions; });
  Tween::Scale(pivot.transform(), 3, 0.5f).OnComplete([&] { ++completions; });
  Tween::Scale(other.transform(), 2, 0.1f).SetEase(Ease::Linear);
  runner.StepFrames(4);
  float where = Scale();
  // Both run side by side; the newer writes last, so it shows.
  EXPECT_GT(where, 1);
  EXPECT_EQ(Tween::Kill(pivot.transform()), 2);
  EXPECT_EQ(Scale(), where);
  runner.StepFrames(30);
  EXPECT_EQ(Scale(), where);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(other.transform().localScale().x, 2) << "another transform's tween runs on";
  EXPECT_EQ(Tween::Kill(pivot.transform()), 0);
}

TEST_F(TweenTest, TweensEndWithTheirObjectAndCallbacksMayStartMore) {
  SceneObject& doomed = scene.CreateObject("Doomed");
  bool called = false;
  Tween::Scale(doomed.transform(), 0, 0.1f).OnComplete([&] { called = true; });
  runner.Step();
  Destroy(doomed);
  runner.StepFrames(10);
  EXPECT_FALSE(called);
  EXPECT_EQ(TweenSystem::Of(runner.engine()).activeCount(), 0);

  // The disguise's ending: shrink, then switch the object off, then grow it back in a new tween.
  Tween::Scale(pivot.transform(), 0, 0.1f).OnComplete([&] {
    pivot.SetActive(false);
    Tween::Scale(pivot.transform(), 1, 0.1f).SetEase(Ease::Linear);
  });
  runner.StepFrames(5);
  EXPECT_FALSE(pivot.activeSelf());
  EXPECT_EQ(Scale(), 0);
  runner.StepFrames(3);
  EXPECT_NEAR(Scale(), 0.6f, 1e-5f) << "tweens run on inactive objects";
}

}  // namespace
