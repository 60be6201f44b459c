/*
 * Checks when a walking guard leaves footprints, where they lie, how they fade and how they are
 * used again. The fixture writes small prefabs to temporary assets and runs frames of a fixed 1/60
 * second, so intervals can be checked to about a frame. Tests move the guard by hand through Walk,
 * which changes the position and then steps one frame, and find the results as Footstep
 * components. The files must be written and the component types registered before a prefab is
 * loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemy/EnemyComponents.h"
#include "enemy/Footstep.h"
#include "enemy/FootstepsController.h"
#include "platform/content/AssetStore.h"
#include "platform/render/RenderComponents.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "support/TempAssets.h"
#include "units/EnemyVisualizer.h"

namespace Game::Enemy {
namespace {

using Platform::Vector3;

constexpr const char* kPrint = R"({"objects": [{"name": "Print", "components": [
    {"type": "SpriteRenderer", "sprite": "generated:footprint", "size": [0.2, 0.3]}, {"type": "Footstep"}]}]})";
// Both feet use the same print prefab, so the tests tell left from right by position alone. The
// value of distanceFromCenter must match kSide, which the position checks use.
constexpr const char* kGuard = R"({"objects": [{"name": "Guard", "layer": 9, "components": [
    {"type": "EnemyVisualizer", "myMeshes": ["@Guard/Body:MeshRenderer"]},
    {"type": "FootstepsController", "left_foot": "asset:prefabs/print.json", "right_foot": "asset:prefabs/print.json",
     "distanceFromCenter": 0.15}],
  "children": [{"name": "Body", "components": [{"type": "MeshFilter", "mesh": "capsule"}, {"type": "MeshRenderer"}]}]}]})";

constexpr float kFrame = 1.0f / 60;
constexpr float kSide = 0.15f;

class FootstepsControllerTest : public ::testing::Test {
 protected:
  FootstepsControllerTest() {
    assets.Write("build.json", R"({"scenes": ["level.json"]})");
    assets.Write("prefabs/print.json", kPrint);
    assets.Write("prefabs/guard.json", kGuard);
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assets.root();
    options.frameSeconds = kFrame;
    runner = std::make_unique<Platform::HeadlessRunner>(options);
    Platform::RegisterRenderComponents(engine().registry());
    RegisterEnemyComponents(engine().registry());
    EXPECT_TRUE(engine().LoadBuildList());
    scene = &engine().CreateEmptyScene("Level");
  }

  Platform::Engine& engine() { return runner->engine(); }

  // A guard at `at` facing `yaw` whose prints live `lifetime` seconds, before its first frame.
  FootstepsController& Guard(const Vector3& at, float yaw, float lifetime = 10) {
    Platform::SceneObject& guard = Platform::Instantiate(*Prefab("prefabs/guard.json"), at,
                                                         Platform::Quaternion::Euler({0, yaw, 0}));
    auto& controller = *guard.GetComponent<FootstepsController>();
    controller.stepDeleteTimer = lifetime;
    return controller;
  }
  Platform::SceneObject* Prefab(const std::string& file) {
    std::string error;
    Platform::SceneObject* prefab = engine().assets().Prefab(file, error);
    EXPECT_NE(prefab, nullptr) << error;
    return prefab;
  }
  // One frame, the guard having walked `step` along its heading before it.
  void Walk(FootstepsController& guard, float step) {
    Platform::Transform& at = guard.transform();
    // The position is set directly, with no agent involved; a step of 0.02 per frame is a walk of
    // 1.2 units a second.
    at.SetPosition(at.position() + at.forward() * step);
    runner->Step();
  }
  static std::vector<Footstep*> Prints() { return Platform::FindAll<Footstep>(); }

  TestSupport::TempAssets assets;
  std::unique_ptr<Platform::HeadlessRunner> runner;
  Platform::Scene* scene = nullptr;
};

TEST_F(FootstepsControllerTest, AHiddenWalkerLeavesAPrintEveryIntervalRightThenLeftFlatAndPointingAhead) {
  // Facing +X, so its right hand is -Z.
  FootstepsController& guard = Guard({2, 0, 3}, 90);
  // The first print comes at once: the walker was never seen standing before.
  std::vector<float> madeAt;
  std::vector<Footstep*> made;
  // The first print comes after one frame and the rest 0.3 seconds apart, at about 0.02, 0.32,
  // 0.62, 0.92 and 1.22, so five fit in before 1.25.
  while (Platform::Time::time() < 1.25f) {
    Walk(guard, 0.02f);
    for (Footstep* print : Prints()) {
      // A print is known by its pointer. That works because the lifetime of 10 seconds outlasts
      // this loop, so no faded print is put to use again under the same address.
      if (std::find(made.begin(), made.end(), print) != made.end()) continue;
      made.push_back(print);
      madeAt.push_back(Platform::Time::time());
    }
  }
  EXPECT_NEAR(madeAt[0], kFrame, 1e-5f);
  ASSERT_EQ(made.size(), 5u);
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE("print " + std::to_string(i));
    if (i > 0) {
      EXPECT_NEAR(madeAt[i] - madeAt[i - 1], 0.3f, kFrame * 1.01f);
    }
    const Footstep& print = *made[i];
    const bool right = i % 2 == 0;
    const Vector3 at = print.transform().position();
    // The walker keeps to z = 3, so right prints lie at 2.85 and left ones at 3.15.
    EXPECT_NEAR(at.z, right ? 3 - kSide : 3 + kSide, 1e-4f);
    EXPECT_NEAR(at.y, 0.1f, 1e-5f);
    // spawnPosition stays on the walker's own line, without the sideways shift of the print
    // itself.
    EXPECT_NEAR(print.spawnPosition.z, 3, 1e-5f);
    EXPECT_NEAR(print.spawnPosition.x, at.x, 1e-5f);
    // The picture's plane lies on the floor, its top toward the walking direction.
    EXPECT_NEAR(std::fabs(print.transform().forward().y), 1, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(print.transform().up(), Vector3(1, 0, 0)), 1, 1e-4f);
  }
}

TEST_F(FootstepsControllerTest, AShownWalkerLeavesNoneWithItsTimerHeldAndAHaltRestartsTheInterval) {
  FootstepsController& guard = Guard({0, 0, 0}, 0);
  // These frames without movement let the controller see the walker standing, so the first print
  // has to wait a full interval.
  runner->StepFrames(10);
  auto& visualizer = *guard.sceneObject().GetComponent<EnemyVisualizer>();
  auto walkFor = [&](float seconds) {
    // Half a frame is taken off so that rounding in the clock cannot add a frame: 0.1 seconds is
    // exactly six frames.
    const float until = Platform::Time::time() + seconds - kFrame / 2;
    while (Platform::Time::time() < until) Walk(guard, 0.02f);
  };
  // Set off from where it stood: the first print one interval later.
  walkFor(0.25f);
  EXPECT_EQ(Prints().size(), 0u);
  walkFor(0.1f);
  ASSERT_EQ(Prints().size(), 1u);
  while (Prints().size() == 1) Walk(guard, 0.02f);

  // Shown a tenth of a second after the last print: 0.2 s of the interval are left.
  walkFor(0.1f);
  visualizer.MeshActions(true, false);
  // A second would be enough for three prints if the timer were running.
  walkFor(1);
  EXPECT_EQ(Prints().size(), 2u) << "none while shown";
  visualizer.MeshActions(false, false);
  // With the 0.1 seconds walked before the guard was shown this makes 0.25, still short of 0.3;
  // the next 0.1 goes past it.
  walkFor(0.15f);
  EXPECT_EQ(Prints().size(), 2u);
  walkFor(0.1f);
  EXPECT_EQ(Prints().size(), 3u) << "the interval goes on from where it was held";

  runner->StepFrames(10);
  walkFor(0.25f);
  EXPECT_EQ(Prints().size(), 3u) << "standing still restarted the interval";
  walkFor(0.1f);
  EXPECT_EQ(Prints().size(), 4u);
}

TEST_F(FootstepsControllerTest, APrintIsOpaqueForHalfItsLifeThenFadesAndIsGone) {
  Footstep& print = Platform::Instantiate(*Prefab("prefabs/print.json")->GetComponent<Footstep>());
  print.Init(1);
  const auto& sprite = *print.sceneObject().GetComponent<Platform::SpriteRenderer>();
  Platform::Ref<Footstep> alive(print);
  struct Case {
    float until;
    float alpha;
  };
  // Alpha is 1 up to half the life and then falls evenly to 0 at its end: at 0.75 it is 0.25 / 0.5
  // = 0.5, at 0.875 it is 0.125 / 0.5 = 0.25. Frames of 0.125 seconds add up to these times
  // without rounding.
  for (const Case& c : {Case{0.25f, 1}, Case{0.5f, 1}, Case{0.75f, 0.5f}, Case{0.875f, 0.25f}}) {
    SCOPED_TRACE(c.until);
    while (Platform::Time::time() < c.until - 1e-4f) runner->Step(0.125f);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(sprite.color.a, c.alpha, 1e-5f);
    EXPECT_EQ(sprite.color.r, 1);
  }
  runner->Step(0.125f);
  EXPECT_FALSE(alive);
}

TEST_F(FootstepsControllerTest, ShufflingOnOneSpotKeepsTheTwoNewestPrintsThere) {
  FootstepsController& guard = Guard({0, 0, 0}, 0);
  auto onTheSpot = [] {
    std::size_t count = 0;
    // Squared lengths are compared, so a print counts when it was made within 0.2 of the origin;
    // the comparison adds 1 or 0.
    for (Footstep* print : Prints()) count += print->spawnPosition.SqrMagnitude() < 0.2f * 0.2f;
    return count;
  };
  // Back and forth by a few centimetres for two seconds: moving, yet always on the same spot.
  for (int i = 0; i < 120; ++i) Walk(guard, i % 2 ? 0.03f : -0.03f);
  // Two seconds at one print per 0.3 would leave about six if none were taken away.
  EXPECT_EQ(Prints().size(), 2u);

  // Walking away makes prints elsewhere; the two left behind stay.
  for (int i = 0; i < 40; ++i) Walk(guard, 0.05f);
  EXPECT_GT(Prints().size(), 2u);
  EXPECT_EQ(onTheSpot(), 2u);
}

TEST_F(FootstepsControllerTest, AWalkerUsesItsFadedPrintsAgainAndTakesThemAlongWhenItGoes) {
  FootstepsController& guard = Guard({0, 0, 0}, 0, 0.5f);
  int prints = 0;
  std::vector<Platform::Ref<Footstep>> objects;
  Platform::Vector3 last;
  for (int frame = 0; frame < 240; ++frame) {
    Walk(guard, 0.02f);
    // The newest print is at the back of the list, and an unchanged spawnPosition means that this
    // frame made none. Comparing pointers would not do, since a print used again keeps its
    // address.
    if (guard.footsteps.empty() || guard.footsteps.back()->spawnPosition == last) continue;
    Footstep& print = *guard.footsteps.back();
    last = print.spawnPosition;
    ++prints;
    EXPECT_EQ(print.GetComponent<Platform::SpriteRenderer>()->color.a, 1) << "a print used again starts opaque";
    if (std::find(objects.begin(), objects.end(), &print) == objects.end()) objects.emplace_back(print);
  }
  // The 240 frames are four seconds, room for about thirteen prints 0.3 seconds apart.
  EXPECT_GE(prints, 12);
  // For each foot, the prints one lifetime holds.
  EXPECT_LE(objects.size(), 4u);

  // Those on the floor fade out as usual; those put away go with the guard.
  Platform::Destroy(guard.sceneObject());
  // Longer than the lifetime of 0.5, so prints still on the floor have run out by then.
  runner->StepSeconds(0.6f);
  EXPECT_TRUE(scene->rootObjects().empty());
}

}  // namespace
}  // namespace Game::Enemy
