#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

namespace {

NavBox Box(Vector3 center, Vector3 half) { return {center, half, Quaternion::Identity()}; }

class NavAgentTest : public ::testing::Test {
 protected:
  NavAgentTest() : navigation(runner.engine().AddSubsystem<NavigationSystem>()) {
    scene = &runner.engine().CreateEmptyScene("Level");
  }

  // A 20 x 20 floor; by default a wall 10 long across the middle (z = 0).
  void BuildLevel(std::vector<NavBox> obstacles = {Box({0, 1, 0}, {5, 1, 0.2f})}) {
    NavGeometry geometry;
    geometry.floors.push_back(Box({0, -0.5f, 0}, {10, 0.5f, 10}));
    geometry.obstacles = std::move(obstacles);
    ASSERT_TRUE(navigation.Build(*scene, geometry, NavMeshSettings{}));
  }

  NavAgent& Agent(Vector3 at, float speed = 3.5f) {
    SceneObject& object = scene->CreateObject("Agent " + std::to_string(++count));
    object.transform().SetPosition(at);
    auto& agent = object.AddComponent<NavAgent>();
    agent.SetSpeed(speed);
    return agent;
  }

  // Steps frames until `done` or `seconds` pass; the frames it took, or -1.
  template <class Done>
  int StepUntil(float seconds, Done done) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 1; i <= frames; ++i) {
      runner.Step();
      if (done()) return i;
    }
    return -1;
  }

  static float Heading(const NavAgent& agent) { return agent.transform().eulerAngles().y; }

  HeadlessRunner runner;
  NavigationSystem& navigation;
  Scene* scene = nullptr;
  int count = 0;
};

TEST_F(NavAgentTest, WalksRoundAWallToItsDestination) {
  BuildLevel();
  NavAgent& agent = Agent({0, 0, -3});
  runner.Step();
  EXPECT_EQ(agent.remainingDistance(), 0.0f) << "no destination: nothing remains";
  EXPECT_FALSE(agent.pathPending());

  ASSERT_TRUE(agent.SetDestination({0, 0, 3}));
  EXPECT_TRUE(agent.pathPending()) << "pending from the request until the next navigation update";
  EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
  runner.Step();
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(agent.hasPath());
  const float expected = navigation.MeshOf(*scene)->PathLength(agent.transform().position(), {0, 0, 3});
  EXPECT_NEAR(agent.remainingDistance(), expected, 0.05f) << "the length of the path round the wall";
  EXPECT_GT(agent.remainingDistance(), 12.0f);

  float lowest = agent.remainingDistance();
  const int frames = StepUntil(8, [&] {
    // The agent's circle (radius 0.4) keeps clear of the wall, give or take a voxel.
    const Vector3 p = agent.transform().position();
    const float clearance = std::hypot(std::max(std::fabs(p.x) - 5.0f, 0.0f), std::max(std::fabs(p.z) - 0.2f, 0.0f));
    EXPECT_GE(clearance, 0.4f - 0.1f) << "walked into the wall at " << p.x << ", " << p.z;
    EXPECT_LE(agent.remainingDistance(), lowest + 0.05f) << "the rest of the path only shrinks";
    lowest = std::min(lowest, agent.remainingDistance());
    return agent.remainingDistance() == 0.0f;
  });
  ASSERT_GT(frames, 0) << "never arrived";
  EXPECT_LT(frames / 60.0f, expected / 3.5f + 1.0f) << "about the path length at its speed, with the start and the stop";
  EXPECT_FALSE(agent.pathPending());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(Vector3::Distance(agent.transform().position(), {0, 0, 3}), 1e-3f);
  const Vector3 rest = agent.transform().position();
  runner.StepSeconds(1);
  EXPECT_EQ(agent.transform().position(), rest) << "an arrived agent stands";
}

TEST_F(NavAgentTest, TurnsItsObjectTowardItsMotionAtItsAngularSpeed) {
  BuildLevel({});
  NavAgent& agent = Agent({-5, 0, 0});
  agent.SetAngularSpeed(90);
  agent.SetDestination({5, 0, 0});
  runner.Step();
  EXPECT_NEAR(Heading(agent), 90.0f / 60.0f, 1e-3f) << "one frame's turn toward +X, no more";
  runner.StepSeconds(0.5f);
  EXPECT_NEAR(Heading(agent), 90.0f * (0.5f + 1.0f / 60), 1e-2f);
  runner.StepSeconds(0.6f);
  EXPECT_NEAR(Heading(agent), 90.0f, 1e-3f) << "heading 90 faces +X, where it walks";
  agent.transform().SetEulerAngles({0, 200, 0});
  ASSERT_GT(StepUntil(4, [&] { return agent.remainingDistance() == 0.0f; }), 0);
  const float standing = Heading(agent);
  runner.StepSeconds(1);
  EXPECT_EQ(Heading(agent), standing) << "a standing agent leaves its heading alone";
}

TEST_F(NavAgentTest, AnObjectMovedInCodeIsWhereTheAgentGoesOnFrom) {
  BuildLevel();
  NavAgent& agent = Agent({-5, 0, -5});
  agent.SetDestination({5, 0, -5});
  runner.StepSeconds(0.5f);
  agent.transform().SetPosition({-8, 0, -8});
  runner.Step();
  EXPECT_LT(Vector3::Distance(agent.transform().position(), {-8, 0, -8}), 0.1f);
  EXPECT_TRUE(agent.hasPath() || agent.pathPending()) << "the destination stands";
  ASSERT_GT(StepUntil(6, [&] { return agent.remainingDistance() == 0.0f; }), 0);
  EXPECT_LT(Vector3::Distance(agent.transform().position(), {5, 0, -5}), 1e-3f);

  // Put inside the wall, the agent steps out to the nearest walkable point.
  agent.transform().SetPosition({1, 0, 0});
  runner.Step();
  const Vector3 out = agent.transform().position();
  EXPECT_GE(std::fabs(out.z), 0.2f + 0.3f) << out.x << ", " << out.z;
  EXPECT_NEAR(out.x, 1.0f, 0.1f);
}

TEST_F(NavAgentTest, AStoppedAgentKeepsItsPathAndStandsAndASwitchedOffOneNeitherMovesNorTurns) {
  BuildLevel();
  NavAgent& agent = Agent({0, 0, -3});
  agent.SetDestination({0, 0, 3});
  runner.StepSeconds(1);
  agent.SetIsStopped(true);
  runner.Step();
  const Vector3 held = agent.transform().position();
  const float remaining = agent.remainingDistance();
  runner.StepSeconds(1);
  EXPECT_EQ(agent.transform().position(), held) << "stopped at once, no sliding";
  EXPECT_TRUE(agent.hasPath());
  EXPECT_FLOAT_EQ(agent.remainingDistance(), remaining);
  agent.SetIsStopped(false);
  runner.StepSeconds(0.5f);
  EXPECT_LT(agent.remainingDistance(), remaining - 0.5f) << "walks on along the kept path";

  agent.SetEnabled(false);
  const Vector3 off = agent.transform().position();
  const Quaternion facing = agent.transform().rotation();
  runner.StepSeconds(1);
  EXPECT_EQ(agent.transform().position(), off);
  EXPECT_EQ(agent.transform().rotation(), facing);
  EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
  EXPECT_EQ(agent.remainingDistance(), 0.0f);

  agent.SetEnabled(true);
  ASSERT_TRUE(agent.SetDestination({0, 0, 3}));
  ASSERT_GT(StepUntil(8, [&] { return agent.remainingDistance() == 0.0f; }), 0);
  EXPECT_LT(Vector3::Distance(agent.transform().position(), {0, 0, 3}), 1e-3f);
}

TEST_F(NavAgentTest, AskingForTheSameDestinationEveryFrameKeepsThePath) {
  BuildLevel();
  NavAgent& agent = Agent({0, 0, -3});
  agent.SetDestination({0, 0, 3});
  runner.Step();
  const int frames = StepUntil(8, [&] {
    agent.SetDestination({0, 0, 3});  // as a patrol does from its frame hook
    EXPECT_FALSE(agent.pathPending());
    return agent.remainingDistance() == 0.0f;
  });
  EXPECT_GT(frames, 0);
}

TEST_F(NavAgentTest, WithoutAMeshAnAgentRefusesDestinationsInsteadOfWaitingForever) {
  NavAgent& agent = Agent({0, 0, 0});
  EXPECT_FALSE(agent.SetDestination({3, 0, 3}));
  runner.Step();
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(agent.transform().position(), Vector3(0, 0, 0));
}

TEST_F(NavAgentTest, ADestinationOffTheMeshLeadsAsCloseAsTheMeshGoes) {
  BuildLevel();
  NavAgent& agent = Agent({0, 0, -3});
  agent.SetDestination({30, 0, -3});
  ASSERT_GT(StepUntil(8, [&] { return agent.remainingDistance() == 0.0f && !agent.pathPending(); }), 0);
  EXPECT_NEAR(agent.transform().position().x, 10.0f - 0.4f, 0.15f) << "the edge of the floor less the radius";
}

TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
  BuildLevel({});
  NavAgent& agent = Agent({-5, 0, 0});
  agent.SetStoppingDistance(2);
  agent.SetDestination({5, 0, 0});
  ASSERT_GT(StepUntil(6, [&] { return agent.remainingDistance() == 0.0f; }), 0);
  const float x = agent.transform().position().x;
  EXPECT_GT(x, 5.0f - 2.0f - 0.2f);
  EXPECT_LE(x, 5.0f - 2.0f + 0.05f) << "at most a frame's step into the stopping distance";
}

TEST_F(NavAgentTest, AgentsMeetingHeadOnFromFarApartSteerRoundEachOther) {
  // They set out alone, out of each other's avoidance range, and must start steering as they close.
  BuildLevel({});
  NavAgent& east = Agent({-8, 0, 0.05f});
  NavAgent& west = Agent({8, 0, -0.05f});
  east.SetDestination({8, 0, 0.05f});
  west.SetDestination({-8, 0, -0.05f});
  float closest = std::numeric_limits<float>::infinity();
  const int frames = StepUntil(10, [&] {
    closest = std::min(closest, Vector3::Distance(east.transform().position(), west.transform().position()));
    return east.remainingDistance() == 0.0f && west.remainingDistance() == 0.0f;
  });
  EXPECT_GT(frames, 0) << "they held each other up";
  // Two radii apart is touching; the collision pass alone would let them meet and push.
  EXPECT_GT(closest, 0.8f);
}

// Crowds that cross each other at a doorway, round a pillar and at a wall's corner: every agent
// must get through, however they meet.
TEST_F(NavAgentTest, AgentsCrossingAtDoorsAndCornersAllArrive) {
  struct Scenario {
    const char* name;
    std::vector<NavBox> walls;
    std::vector<std::pair<Vector3, Vector3>> trips;
  };
  const std::vector<Scenario> scenarios = {
      {"doorway",
       {Box({-5.75f, 1, 0}, {4.25f, 1, 0.2f}), Box({5.75f, 1, 0}, {4.25f, 1, 0.2f})},
       {{{-2, 0, -4}, {2, 0, 4}}, {{0, 0, -4}, {0, 0, 4}}, {{2, 0, -4}, {-2, 0, 4}},
        {{-2, 0, 4}, {2, 0, -4}}, {{0, 0, 4}, {0, 0, -4}}, {{2, 0, 4}, {-2, 0, -4}}}},
      {"pillar",
       {Box({0, 1, 0}, {1, 1, 1})},
       {{{-4, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {-4, 0, 0}}, {{0, 0, -4}, {0, 0, 4}}, {{0, 0, 4}, {0, 0, -4}},
        {{-3, 0, -3}, {3, 0, 3}}, {{3, 0, 3}, {-3, 0, -3}}}},
      {"corner",
       {Box({-3, 1, 0}, {3, 1, 0.2f}), Box({0, 1, 3}, {0.2f, 1, 3})},
       {{{-4, 0, 2}, {2, 0, -2}}, {{2, 0, -2}, {-4, 0, 2}}, {{-2, 0, 4}, {1, 0, -4}}, {{1, 0, -4}, {-2, 0, 4}}}},
  };
  for (const Scenario& scenario : scenarios) {
    for (SceneObject* root : std::vector<SceneObject*>(scene->rootObjects())) runner.engine().DestroyImmediate(*root);
    BuildLevel(scenario.walls);
    std::vector<NavAgent*> agents;
    for (const auto& [from, to] : scenario.trips) {
      agents.push_back(&Agent(from, 2.5f));
      agents.back()->SetDestination(to);
    }
    // Alone, each trip takes 3 to 6 s; agents that hold each other up for long fail here.
    const int frames = StepUntil(12, [&] {
      for (NavAgent* agent : agents)
        if (agent->remainingDistance() != 0.0f || agent->pathPending()) return false;
      return true;
    });
    EXPECT_GT(frames, 0) << scenario.name << ": an agent is stuck";
    for (std::size_t i = 0; i < agents.size(); ++i)
      EXPECT_LT(Vector3::Distance(agents[i]->transform().position(), scenario.trips[i].second), 0.5f)
          << scenario.name << " agent " << i << " stopped short";
  }
}

}  // namespace

namespace {

// Six agents crossing round a pillar for three seconds; their positions at the end.
std::vector<Vector3> CrossRoundAPillar() {
  HeadlessRunner runner;
  auto& navigation = runner.engine().AddSubsystem<NavigationSystem>();
  Scene& scene = runner.engine().CreateEmptyScene("Level");
  NavGeometry geometry;
  geometry.floors.push_back(Box({0, -0.5f, 0}, {10, 0.5f, 10}));
  geometry.obstacles.push_back(Box({0, 1, 0}, {1, 1, 1}));
  EXPECT_TRUE(navigation.Build(scene, geometry, NavMeshSettings{}));
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 6; ++i) {
    const float angle = static_cast<float>(i) * 1.047f;
    SceneObject& object = scene.CreateObject("Agent");
    object.transform().SetPosition({4 * std::sin(angle), 0, 4 * std::cos(angle)});
    agents.push_back(&object.AddComponent<NavAgent>());
    agents.back()->SetDestination({-4 * std::sin(angle), 0, -4 * std::cos(angle)});
  }
  runner.StepSeconds(3);
  std::vector<Vector3> positions;
  for (NavAgent* agent : agents) positions.push_back(agent->transform().position());
  return positions;
}

TEST(NavAgentDeterminismTest, ARunRepeatsExactly) {
  const std::vector<Vector3> first = CrossRoundAPillar();
  const std::vector<Vector3> second = CrossRoundAPillar();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "agent " << i;
}

}  // namespace

namespace {

// Every agent's position and rotation after each frame, bit for bit, and how many agents the
// updates left out in all.
struct Trace {
  std::vector<uint32_t> bits;
  // The frame and agent of each word.
  std::vector<std::pair<int, int>> where;
  int skipped = 0;

  void Note(int frame, int agent, float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    bits.push_back(word);
    where.emplace_back(frame, agent);
  }
};

// A huddle of guards standing close to a wall and each other, one standing alone, a walker who
// shoves into the huddle and goes on, and what game code does to standing agents: one moved in code, one sent
// off, one slowed down, one stopped and started, one switched off and another added in its place, one
// moved onto another.
Trace StandAndDisturb(bool skipStill) {
  HeadlessRunner runner;
  auto& navigation = runner.engine().AddSubsystem<NavigationSystem>();
  navigation.SetShortcuts(skipStill);
  Scene& scene = runner.engine().CreateEmptyScene("Level");
  NavGeometry geometry;
  geometry.floors.push_back(Box({0, -0.5f, 0}, {10, 0.5f, 10}));
  geometry.obstacles.push_back(Box({0, 1, 3}, {6, 1, 0.2f}));
  EXPECT_TRUE(navigation.Build(scene, geometry, NavMeshSettings{}));
  std::vector<NavAgent*> agents;
  auto add = [&](Vector3 at) -> NavAgent& {
    SceneObject& object = scene.CreateObject("Agent");
    object.transform().SetPosition(at);
    agents.push_back(&object.AddComponent<NavAgent>());
    return *agents.back();
  };
  // Closer than two radii, so they first push each other apart.
  for (int i = 0; i < 4; ++i) add({-1.5f + static_cast<float>(i) * 0.7f, 0, 2.3f});
  NavAgent& lone = add({6, 0, -6});
  NavAgent& walker = add({-8, 0, 1.5f});
  Trace trace;
  for (int frame = 1; frame <= 600; ++frame) {
    if (frame == 120) walker.SetDestination({-0.4f, 0, 2.3f});
    if (frame == 200) walker.SetDestination({8, 0, 2});
    if (frame == 240) lone.transform().SetPosition({5, 0, -5});
    if (frame == 300) agents[0]->SetDestination({-4, 0, -4});
    if (frame == 330) agents[1]->SetSpeed(1.0f);
    if (frame == 360) agents[2]->SetIsStopped(true);
    if (frame == 390) agents[2]->SetIsStopped(false);
    if (frame == 420) agents[3]->SetEnabled(false);
    if (frame == 425) add({0.5f, 0, 2.2f});
    if (frame == 480) agents[3]->SetEnabled(true);
    // Onto another standing agent: the update must part them, though neither had moved for a while.
    if (frame == 540) agents[1]->transform().SetPosition(agents[2]->transform().position() + Vector3(0.3f, 0, 0.1f));
    runner.Step();
    trace.skipped += navigation.skippedAgents();
    for (std::size_t a = 0; a < agents.size(); ++a) {
      const Vector3 position = agents[a]->transform().position();
      const Quaternion rotation = agents[a]->transform().rotation();
      for (float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w})
        trace.Note(frame, static_cast<int>(a), value);
    }
  }
  return trace;
}

// With the update's shortcuts (still agents left out, the coarser neighbour grid) and without.
TEST(NavAgentStillnessTest, TheUpdatesShortcutsLeaveEveryAgentAsTheWholeUpdateDoes) {
  const Trace whole = StandAndDisturb(false);
  const Trace skipping = StandAndDisturb(true);
  EXPECT_EQ(whole.skipped, 0);
  // Most of the time most of the seven stand.
  EXPECT_GT(skipping.skipped, 600 * 3);
  ASSERT_EQ(whole.bits.size(), skipping.bits.size());
  for (std::size_t i = 0; i < whole.bits.size(); ++i)
    ASSERT_EQ(whole.bits[i], skipping.bits[i])
        << "frame " << whole.where[i].first << ", agent " << whole.where[i].second;
}

}  // namespace
