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

std::string Texts(const std::vector<Tools::LevelFault>& faults) {
  std::string all;
  for (const auto& fault : faults) all += fault.Text() + "\n";
  return all;
}

TEST(LevelCheckTest, TheShippedLevelsHaveNoFault) {
  int levels = 0;
  const auto faults = Tools::CheckBuild("assets", levels);
  EXPECT_GE(levels, 2);
  EXPECT_TRUE(faults.empty()) << Texts(faults);
}

// A copy of the shipped assets with one file broken, checked whole: the check names the one fault,
// with its file and object.
struct Breakage {
  const char* name;
  const char* file;
  std::function<void(Platform::Json&)> breakIt;
  // How the fault's line begins (file and object), and what it says further on.
  const char* expected;
  const char* says = "";
  friend void PrintTo(const Breakage& breakage, std::ostream* out) { *out << breakage.name; }
};

class BrokenCopyTest : public ::testing::TestWithParam<Breakage> {};

Platform::Json& Guard(Platform::Json& level, const std::string& name) {
  for (auto& group : level["objects"])
    if (group.value("name", "") == "Guards")
      for (auto& guard : group["children"])
        if (guard.value("name", "") == name) return guard;
  throw std::runtime_error("no guard " + name);
}

TEST_P(BrokenCopyTest, IsRefusedWithItsFileObjectAndFault) {
  const Breakage& breakage = GetParam();
  TestSupport::TempAssets copy;
  std::filesystem::copy("assets", copy.root(), std::filesystem::copy_options::recursive);
  const std::string path = copy.root() + "/" + breakage.file;
  Platform::Json json = Platform::Json::parse(std::ifstream(path));
  breakage.breakIt(json);
  std::ofstream(path, std::ios::trunc) << json.dump(1);

  int levels = 0;
  const auto faults = Tools::CheckBuild(copy.root(), levels);
  ASSERT_EQ(faults.size(), 1u) << Texts(faults);
  EXPECT_EQ(faults[0].Text().rfind(breakage.expected, 0), 0u) << faults[0].Text();
  EXPECT_NE(faults[0].Text().find(breakage.says), std::string::npos) << faults[0].Text();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenCopyTest,
    ::testing::Values(
        // On the second level's desk, where no guard can walk.
        Breakage{"GuardOffTheMesh", "levels/level02.json",
                 [](Platform::Json& level) { Guard(level, "Leg Guard")["position"] = {-4.6, 0, -2.0}; },
                 "levels/level02.json: Guards/Leg Guard: the guard (-4.60, 0.00, -2.00) is off the navigation mesh"},
        Breakage{"UnresolvedRoute", "levels/level01.json",
                 [](Platform::Json& level) {
                   Guard(level, "Patrol Guard")["set"]["EnemyView"]["nav"]["navPoints"][1] = "@Guards/Patrol Route/Gone";
                 },
                 "levels/level01.json: /objects/2/children/0/set/EnemyView/nav/navPoints/1: the reference "
                 "\"@Guards/Patrol Route/Gone\" names no object of this file"},
        // The sniper set down south of the start, looking at it.
        Breakage{"ConeOverTheStart", "levels/level02.json",
                 [](Platform::Json& level) {
                   Guard(level, "Sniper")["position"] = {0.5, 0, -4};
                   Guard(level, "Sniper")["rotation"] = {0, 180, 0};
                 },
                 "levels/level02.json: Guards/Sniper: the guard's cone covers the player's start (0.00, 0.00, "
                 "-7.00)"},
        Breakage{"RoutineThatNeverLeaves", "animation/guard_turn.json",
                 [](Platform::Json& controller) { controller["layers"][0]["transitions"].erase(3); },
                 "levels/level01.json: Guards/Routine Guard: animation/guard_turn.json state \"Turn Back\" never "
                 "leaves"},
        Breakage{"WaypointAboveTheFloor", "levels/level01.json",
                 [](Platform::Json& level) {
                   for (auto& group : level["objects"])
                     if (group.value("name", "") == "Guards")
                       for (auto& child : group["children"])
                         if (child.value("name", "") == "Patrol Route") child["children"][0]["position"][1] = 1.2;
                 },
                 "levels/level01.json: Guards/Patrol Guard: waypoint Guards/Patrol Route/South (6.20, 1.20, -7.80) "
                 "stands 1.20 above the floor"},
        // Out past the north wall, where no floor is.
        Breakage{"LiftOutOfReach", "levels/level01.json",
                 [](Platform::Json& level) {
                   for (auto& object : level["objects"])
                     if (object.value("name", "") == "Lift") object["position"] = {0, 0, 18};
                 },
                 "levels/level01.json: Lift: no walkable floor lies within the lift's radius"},
        // A weight of 0 could leave the draw redrawing excluded cards for ever.
        Breakage{"CardTheDrawRefuses", "prefabs/bonus/speed.json",
                 [](Platform::Json& card) {
                   for (auto& component : card["objects"][0]["components"])
                     if (component["type"] == "BonusItem") component["chanceWeight"] = 0;
                 },
                 "scenes/game.json: ", "the Speed card needs a positive chanceWeight"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
