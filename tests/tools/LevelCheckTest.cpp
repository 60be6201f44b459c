/*
 * Runs Tools::CheckBuild over the shipped assets, over a small fixture level that must come out
 * faultless, and over copies of that fixture with one file altered. FixtureCopy lays the files
 * down in a temporary folder before each case. The parameterised test then reads one file, applies
 * the case's edit, writes it back and expects exactly one fault, matched by how its text begins
 * and, where given, by a later phrase.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "levelcheck/LevelCheck.h"
#include "platform/base/Log.h"
#include "platform/content/JsonFile.h"
#include "support/TempAssets.h"

namespace {

// Joins the faults one to a line, so that a failed expectation prints what was found and not just
// that something was.
std::string Texts(const std::vector<Tools::LevelFault>& faults) {
  std::string all;
  for (const auto& fault : faults) all += fault.Text() + "\n";
  return all;
}

TEST(LevelCheckTest, TheShippedLevelsHaveNoFault) {
  int levels = 0;
  const auto faults = Tools::CheckBuild("assets", levels);
  // Without a minimum, a build list that yielded no levels would pass with no faults.
  EXPECT_GE(levels, 2);
  EXPECT_TRUE(faults.empty()) << Texts(faults);
}

// A small level of the test's own, beside a copy of the shipped assets (their game scene, prefabs
// and cards): a walled room with the player's start in the south, one guard who patrols a leg and
// turns, a desk and the lift in the north. Whole, it has no fault; each case breaks one thing.
const char* kFixtureLevel = R"({
  "settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.3, "cellSize": 0.1}},
  "objects": [
    {"name": "Level", "components": [{"type": "LevelView", "Lift": "@Lift:LiftView", "Enemies": [], "_liftAnimator": "@Lift:Animator"}]},
    {"prefab": "prefabs/player.json", "name": "Player", "position": [0, 0, -4]},
    {"name": "Guards", "children": [
      {"prefab": "prefabs/guard.json", "name": "Guard", "position": [3, 0, 2], "rotation": [0, 0, 0],
       "set": {"EnemyView": {"nav": {"navPoints": ["@Guards/Route/North", "@Guards/Route/South"]}},
               "Animator": {"controller": "animation/fixture_turn.json"}}},
      {"name": "Route", "children": [{"name": "North", "position": [3, 0, 2]}, {"name": "South", "position": [3, 0, -2]}]}
    ]},
    {"name": "Floor", "layer": 13, "components": [{"type": "BoxCollider", "center": [0, -0.1, 0], "size": [12, 0.2, 14]}]},
    {"name": "Walls", "children": [
      {"name": "West", "layer": 10, "position": [-5.5, 1, 0], "scale": [1, 2, 14], "components": [{"type": "BoxCollider"}]},
      {"name": "East", "layer": 10, "position": [5.5, 1, 0], "scale": [1, 2, 14], "components": [{"type": "BoxCollider"}]},
      {"name": "South", "layer": 10, "position": [0, 1, -6.5], "scale": [12, 2, 1], "components": [{"type": "BoxCollider"}]},
      {"name": "North", "layer": 10, "position": [0, 1, 6.5], "scale": [12, 2, 1], "components": [{"type": "BoxCollider"}]},
      {"name": "Desk", "layer": 10, "position": [-3, 0.4, 0], "scale": [2, 0.8, 1], "components": [{"type": "BoxCollider"}]}
    ]},
    {"name": "Lift", "position": [0, 0, 5], "components": [{"type": "LiftView", "Radius": 1.3}, {"type": "Animator", "controller": "animation/lift.json"}]}
  ]
})";
// Each state has one transition to the other, so the routine never gets stuck. Their order
// matters: the RoutineThatNeverLeaves case erases transition 1, the only way out of Turn.
const char* kFixtureRoutine = R"({"layers": [{"name": "Routine",
  "states": [{"name": "Watch", "behaviours": [{"type": "TimeNode", "_time": 1}]},
             {"name": "Turn", "behaviours": [{"type": "RotateByNode", "_angle": 90}]}],
  "transitions": [{"from": "Watch", "to": "Turn", "exitTime": 1}, {"from": "Turn", "to": "Watch", "exitTime": 1}]}]})";

// One way to spoil the fixture: breakIt edits the parsed content of file in place. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct Breakage {
  const char* name;
  const char* file;
  std::function<void(Platform::Json&)> breakIt;
  // How the fault's line begins (file and object), and what it says further on.
  const char* expected;
  // Set where the expected beginning names only the file, to pin down the fault itself.
  const char* says = "";
  // GoogleTest finds this by argument lookup and prints the case's name; otherwise it would show
  // the struct as raw bytes.
  friend void PrintTo(const Breakage& breakage, std::ostream* out) { *out << breakage.name; }
};

class FixtureCopy : public ::testing::Test {
 protected:
  // The build list is cut to the game scene and the fixture, so CheckBuild counts one level and no
  // shipped level can add faults to a case.
  void SetUp() override {
    std::filesystem::copy("assets", copy.root(), std::filesystem::copy_options::recursive);
    copy.Write("levels/fixture.json", kFixtureLevel);
    copy.Write("animation/fixture_turn.json", kFixtureRoutine);
    Platform::Json build = Read("build.json");
    build["scenes"] = Platform::Json::array({build["scenes"][0], "levels/fixture.json"});
    copy.Write("build.json", build.dump(1));
  }
  // Returns a parsed copy: an edit reaches CheckBuild only once it has been written back to the
  // folder.
  Platform::Json Read(const std::string& file) {
    return Platform::Json::parse(std::ifstream(copy.root() + "/" + file));
  }
  TestSupport::TempAssets copy;
};

class BrokenCopyTest : public FixtureCopy, public ::testing::WithParamInterface<Breakage> {};

// The control for the altered copies: while this passes, a fault found in one of them comes from
// its edit.
TEST_F(FixtureCopy, TheWholeFixtureHasNoFault) {
  int levels = 0;
  const auto faults = Tools::CheckBuild(copy.root(), levels);
  EXPECT_EQ(levels, 1);
  EXPECT_TRUE(faults.empty()) << Texts(faults);
}

// Walks a slash-separated path of object names and returns a reference into the document itself,
// so assigning through it changes the level. For "Guards/Route/South" it finds Guards among the
// top objects, Route among its children, then South among Route's. If siblings share a name, the
// last one is taken.
Platform::Json& Named(Platform::Json& objects, const std::string& path) {
  Platform::Json* at = &objects;
  std::size_t from = 0;
  while (true) {
    const std::size_t slash = path.find('/', from);
    // On the last name slash is npos, so the length runs past the end and substr stops at the end
    // of the path.
    const std::string name = path.substr(from, slash - from);
    Platform::Json* found = nullptr;
    for (auto& object : *at)
      if (object.value("name", "") == name) found = &object;
    // A case whose path no longer matches the fixture fails here instead of editing nothing.
    if (!found) throw std::runtime_error("no object " + path);
    if (slash == std::string::npos) return *found;
    at = &(*found)["children"];
    from = slash + 1;
  }
}

TEST_P(BrokenCopyTest, IsRefusedWithItsFileObjectAndFault) {
  const Breakage& breakage = GetParam();
  Platform::Json json = Read(breakage.file);
  breakage.breakIt(json);
  copy.Write(breakage.file, json.dump(1));

  int levels = 0;
  const auto faults = Tools::CheckBuild(copy.root(), levels);
  EXPECT_EQ(levels, 1);
  // Fatal on a mismatch, because the checks below read faults[0]. A second fault also fails the
  // case: one edit must give one report.
  ASSERT_EQ(faults.size(), 1u) << Texts(faults);
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(faults[0].Text().rfind(breakage.expected, 0), 0u) << faults[0].Text();
  EXPECT_NE(faults[0].Text().find(breakage.says), std::string::npos) << faults[0].Text();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenCopyTest,
    ::testing::Values(
        // On the desk, where no guard can walk.
        Breakage{"GuardOffTheMesh", "levels/fixture.json",
                 [](Platform::Json& level) { Named(level["objects"], "Guards/Guard")["position"] = {-3, 0, 0}; },
                 "levels/fixture.json: Guards/Guard: the guard (-3.00, 0.00, 0.00) is off the navigation mesh"},
        Breakage{"UnresolvedRoute", "levels/fixture.json",
                 [](Platform::Json& level) {
                   // Entry 1 is the South waypoint. The fault's path counts from zero too: Guards
                   // is object 2 and Guard its child 0.
                   Named(level["objects"], "Guards/Guard")["set"]["EnemyView"]["nav"]["navPoints"][1] =
                       "@Guards/Route/Gone";
                 },
                 "levels/fixture.json: /objects/2/children/0/set/EnemyView/nav/navPoints/1: the reference "
                 "\"@Guards/Route/Gone\" names no object of this file"},
        // Set down north of the start, looking at it.
        Breakage{"ConeOverTheStart", "levels/fixture.json",
                 [](Platform::Json& level) {
                   // Turned 180 degrees the guard looks south, towards negative z. The start at
                   // (0, 0, -4) is then 3 ahead of him and 0.5 to the side, about 9 degrees off
                   // his line of sight.
                   Platform::Json& guard = Named(level["objects"], "Guards/Guard");
                   guard["position"] = {0.5, 0, -1};
                   guard["rotation"] = {0, 180, 0};
                 },
                 "levels/fixture.json: Guards/Guard: the guard's cone covers the player's start (0.00, 0.00, -4.00)"},
        Breakage{"RoutineThatNeverLeaves", "animation/fixture_turn.json",
                 [](Platform::Json& controller) { controller["layers"][0]["transitions"].erase(1); },
                 "levels/fixture.json: Guards/Guard: animation/fixture_turn.json state \"Turn\" never leaves"},
        Breakage{"WaypointAboveTheFloor", "levels/fixture.json",
                 [](Platform::Json& level) { Named(level["objects"], "Guards/Route/South")["position"][1] = 1.2; },
                 "levels/fixture.json: Guards/Guard: waypoint Guards/Route/South (3.00, 1.20, -2.00) stands 1.20 "
                 "above the floor"},
        // Out past the north wall, where no floor is.
        Breakage{"LiftOutOfReach", "levels/fixture.json",
                 [](Platform::Json& level) { Named(level["objects"], "Lift")["position"] = {0, 0, 12}; },
                 "levels/fixture.json: Lift: no walkable floor lies within the lift's radius"},
        // A weight of 0 could leave the draw redrawing excluded cards for ever.
        Breakage{"CardTheDrawRefuses", "prefabs/bonus/speed.json",
                 [](Platform::Json& card) {
                   // The edit is made in the card's prefab, but the fault is expected under the
                   // game scene, so the phrase after the file name has to identify the card.
                   for (auto& component : card["objects"][0]["components"])
                     if (component["type"] == "BonusItem") component["chanceWeight"] = 0;
                 },
                 "scenes/game.json: ", "the Speed card needs a positive chanceWeight"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
