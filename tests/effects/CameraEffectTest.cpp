/*
 * Runs the camera zoom, the particle effects and two small helper components frame by frame in a
 * headless engine. Each test builds its objects in an empty scene, steps the clock and reads back
 * the field of view, time scale, live objects or camera flags. The zoom slows game time, so its
 * length is measured in unscaled time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/CameraEffect.h"
#include "effects/EffectsController.h"
#include "effects/FixMobileDepth.h"
#include "effects/KillMe.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace Game {
namespace {

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() { Platform::RegisterRenderComponents(runner.engine().registry()); }

  Platform::HeadlessRunner runner;
  Platform::Scene& scene = runner.engine().CreateEmptyScene("Game");
};

TEST_F(EffectsTest, TheKillZoomNarrowsAtHalfSpeedAndReturnsExactly) {
  Platform::SceneObject& object = scene.CreateObject("Camera");
  auto& camera = object.AddComponent<Platform::Camera>();
  camera.fieldOfView = 60;
  auto& zoom = object.AddComponent<Camera::CameraEffect>();
  runner.Step();
  // The second round starts from what the first left behind, so any leftover in the view angle or
  // time scale would show.
  for (int round = 0; round < 2; ++round) {
    zoom.KillEffect();
    // Repeated at once: a second request must not halve the speed again or start another zoom.
    zoom.KillEffect();
    EXPECT_TRUE(zoom.killEffect());
    EXPECT_EQ(Platform::Time::timeScale(), 0.5f);
    float narrowest = camera.fieldOfView;
    const float startedAt = Platform::Time::unscaledTime();
    // The limit of 30 seconds ends the loop if the zoom never finishes, and the assertion after it
    // then fails.
    while (zoom.killEffect() && Platform::Time::unscaledTime() - startedAt < 30) {
      runner.Step();
      narrowest = std::min(narrowest, camera.fieldOfView);
      // A request while it runs changes nothing.
      if (zoom.killEffect()) zoom.KillEffect();
    }
    ASSERT_FALSE(zoom.killEffect());
    EXPECT_LE(narrowest, 50.0f);
    // Narrowing 10 degrees in about 3.3 s is 3 degrees per second, so the last frame may overshoot
    // by a little; 0.06 degrees are allowed.
    EXPECT_GE(narrowest, 50.0f - 3 * 0.02f);
    EXPECT_EQ(camera.fieldOfView, 60.0f);
    EXPECT_EQ(Platform::Time::timeScale(), 1.0f);
    // About 3.3 s narrowing and 1.7 s widening of game time: some 10 s of real time.
    EXPECT_NEAR(Platform::Time::unscaledTime() - startedAt, 10, 0.3f);
  }
}

TEST_F(EffectsTest, AZoomCutShortByDeactivationRestoresTheGameSpeed) {
  Platform::SceneObject& object = scene.CreateObject("Camera");
  auto& camera = object.AddComponent<Platform::Camera>();
  camera.fieldOfView = 60;
  auto& zoom = object.AddComponent<Camera::CameraEffect>();
  runner.Step();
  zoom.KillEffect();
  runner.StepSeconds(1);
  // One second into a zoom of about ten. The checks follow without a step, so the restoring must
  // happen during the deactivation itself.
  object.SetActive(false);
  EXPECT_EQ(Platform::Time::timeScale(), 1.0f);
  EXPECT_EQ(camera.fieldOfView, 60.0f);
  EXPECT_FALSE(zoom.killEffect());
}

TEST_F(EffectsTest, EffectsAppearOneUnitUpByNameAndLiveTwoSeconds) {
  Platform::SceneObject& templates = scene.CreateObject("Templates");
  // An inactive parent keeps the template out of FindAll, which then finds only the copies.
  templates.SetActive(false);
  Platform::SceneObject& money = scene.CreateObject("Money", &templates.transform());
  money.AddComponent<Platform::ParticleSystem>();
  auto& effects = scene.CreateObject("Effects").AddComponent<EffectsController>();
  effects.moneyEffect = Platform::Ref<Platform::ParticleSystem>(money.GetComponent<Platform::ParticleSystem>());

  // None of these may create anything: moneyEffect is the only effect assigned, and "Money" shows
  // that case matters.
  for (const char* name : {"enemy", "player", "", "Money", "cash"}) effects.CreateParticle({2, 0, 3}, name);
  EXPECT_TRUE(Platform::FindAll<Platform::ParticleSystem>().empty());

  effects.CreateParticle({2, 0, 3}, "money");
  auto copies = Platform::FindAll<Platform::ParticleSystem>();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->transform().position(), Platform::Vector3(2, 1, 3));
  EXPECT_TRUE(copies[0]->isPlaying());
  // The two checks, at 1.9 and 2.1 seconds, enclose the lifetime of two seconds.
  runner.StepSeconds(1.9f);
  EXPECT_EQ(Platform::FindAll<Platform::ParticleSystem>().size(), 1u);
  runner.StepSeconds(0.2f);
  EXPECT_TRUE(Platform::FindAll<Platform::ParticleSystem>().empty());
}

TEST_F(EffectsTest, KillMeAndFixMobileDepth) {
  Platform::SceneObject& flash = scene.CreateObject("Flash");
  // The delay lies between the two checks at 0.4 and 0.6 seconds.
  flash.AddComponent<Misc::KillMe>().kill = 0.5f;
  runner.StepSeconds(0.4f);
  EXPECT_NE(scene.Find("Flash"), nullptr);
  runner.StepSeconds(0.2f);
  EXPECT_EQ(scene.Find("Flash"), nullptr);

  Platform::SceneObject& object = scene.CreateObject("Camera");
  auto& camera = object.AddComponent<Platform::Camera>();
  camera.depthTextureMode = Platform::kDepthTextureDepthNormals;
  object.AddComponent<Misc::FixMobileDepth>();
  // The depth flag is added to the mode already set, and without waiting for a frame.
  EXPECT_EQ(camera.depthTextureMode, Platform::kDepthTextureDepthNormals | Platform::kDepthTextureDepth);
}

}  // namespace
}  // namespace Game
