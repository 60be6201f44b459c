/*
 * Runs the same small world twice with one seed and compares the two traces line by line, then
 * once more with another seed. The wanderers draw random numbers for movement, spawning, lifetimes
 * and time scale, so a single draw out of order changes what follows and surfaces in the
 * positions, object count or clocks they write down.
 */
#include <gtest/gtest.h>

#include "platform/routines/Routine.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

// Wanders at random, spawns and destroys followers at random, and samples the clocks: anything
// in the engine that is not repeatable shows up in its trace.
class Wanderer final : public Behaviour {
 public:
  // Shared by the three wanderers, so the order in which they are updated is part of the trace. It
  // must be set before the first late frame, which writes through it unchecked.
  std::vector<std::string>* trace = nullptr;

 protected:
  void OnStart() override { StartRoutine(Pulse()); }
  void OnFrame() override {
    Vector3 step{Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)};
    transform().Translate(step * Time::deltaTime());
    // A spawn draws one more number for the follower's lifetime, so the number of draws in a frame
    // depends on earlier ones.
    if (Random::value() < 0.05f) {
      SceneObject& follower = CreateSceneObject("Follower");
      follower.transform().SetPosition(transform().position());
      Destroy(follower, Random::Range(0.1f, 0.5f));
    }
  }
  void OnLateFrame() override {
    Vector3 p = transform().position();
    char line[160];
    // Nine significant digits tell any two different float values apart, so equal text means equal
    // positions and not merely close ones.
    std::snprintf(line, sizeof line, "%d %.9g %.9g %.9g %d %d", Time::frameCount(), static_cast<double>(Time::time()),
                  static_cast<double>(p.x), static_cast<double>(p.z), static_cast<int>(sceneObject().scene().objectCount()),
                  Time::TickCount());
    trace->push_back(line);
  }

 private:
  // Loops for as long as the wanderer's routines run, changing the time scale and with it the
  // frame times that OnFrame moves by.
  Routine Pulse() {
    for (;;) {
      co_await WaitForSeconds(Random::Range(0.05f, 0.2f));
      Time::SetTimeScale(Random::Range(0.5f, 1.5f));
    }
  }
};

std::vector<std::string> RunWorld(uint64_t seed) {
  std::vector<std::string> trace;
  HeadlessRunner runner(HeadlessRunner::Options{"assets", seed, 1.0f / 30});
  Scene& scene = runner.engine().CreateEmptyScene("Run");
  for (int i = 0; i < 3; ++i) scene.CreateObject("Wanderer").AddComponent<Wanderer>().trace = &trace;
  runner.StepFrames(300);
  return trace;
}

TEST(DeterminismTest, SameSeedAndClockGiveTheSameRunStepForStep) {
  std::vector<std::string> first = RunWorld(7);
  std::vector<std::string> second = RunWorld(7);
  // Three wanderers write one line a frame for 300 frames: 3 * 300 = 900. The size is checked
  // first because the loop indexes both traces by it.
  ASSERT_EQ(first.size(), 900u);
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "diverged at line " << i;
  // Without this, a world that ignored its seed would pass the comparison above.
  EXPECT_NE(RunWorld(8), first) << "the seed must matter";
}

}  // namespace
