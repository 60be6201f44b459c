/*
 * Checks how tuning values get from text to the game: a vector parser, a map that remembers
 * defaults, a JSON reader and the loader of the packaged resource. Faults in a file go to the log
 * instead of to the caller, and GetValue supplies the caller's default for a key without a value.
 * The parse tests therefore capture the log first, then read values with defaults that differ from
 * the numbers in the text, so a default cannot pass for a value that was read.
 */
#include "units/config/GameConfig.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "flow/states/GameInitializeState.h"
#include "platform/base/Log.h"
#include "platform/runner/HeadlessRunner.h"
#include "support/TempAssets.h"

namespace Game::Config {
namespace {

using Platform::Vector3;

TEST(GameConfigTest, TryParseVector3) {
  struct Case {
    const char* text;
    bool parsed;
    Vector3 vector;
  };
  // A failed parse keeps the components before the fault and zeroes the rest: "(1, a, 3)" gives 1,
  // 0, 0. The JSON form may span lines and use exponents, so 6e1 is 60, while hexadecimal is
  // refused.
  const std::vector<Case> cases = {
      {"(1.5, -2, 0)", true, {1.5f, -2, 0}},
      {"(1, a, 3)", false, {1, 0, 0}},
      {"{\"x\": 1.0, \"y\": 2.0, \"z\": 3.0}", true, {1, 2, 3}},
      {"{\n  \"x\": 4,\r\n  \"y\": -0.5,\n  \"z\": 6e1\n}", true, {4, -0.5f, 60}},
      {"(1, 2)", false, {1, 2, 0}},
      {"4", false, {0, 0, 0}},
      {"(0x10, 1, 1)", false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The nines would show up in any component the parser left unwritten, also when it fails.
    Vector3 vector(9, 9, 9);
    EXPECT_EQ(GameConfig::TryParseVector3(c.text, vector), c.parsed);
    EXPECT_EQ(vector.x, c.vector.x);
    EXPECT_EQ(vector.y, c.vector.y);
    EXPECT_EQ(vector.z, c.vector.z);
  }
}

TEST(GameConfigTest, TheFirstDefaultReadIsRemembered) {
  GameConfig config;
  EXPECT_EQ(config.GetValue(GameParam::Speed, 1), 1.0f);
  // std::get throws when the variant holds another type, so this also proves that the whole number
  // 1 was stored as a float.
  EXPECT_EQ(std::get<float>(config.ParamsMap.at(GameParam::Speed)), 1.0f);
  // The first read stored 1 under the key, so the new default of 2 is ignored.
  EXPECT_EQ(config.GetValue(GameParam::Speed, 2), 1.0f);

  Vector3 first = config.GetValue(GameParam::MinScatterAngle, Vector3(1, 2, 3));
  Vector3 second = config.GetValue(GameParam::MinScatterAngle, Vector3(7, 7, 7));
  EXPECT_EQ(first.y, 2.0f);
  EXPECT_EQ(second.y, 2.0f);
  // A key that holds a vector is no number, and a number is no vector.
  EXPECT_THROW(config.GetValue(GameParam::MinScatterAngle, 0.0f), std::invalid_argument);
  EXPECT_THROW(config.GetValue(GameParam::Speed, Vector3()), std::invalid_argument);
}

TEST(GameConfigTest, ParseReadsNumbersOfKnownKeys) {
  Platform::LogCapture log;
  // A member beside ParamsMap is passed over without an error.
  auto config = GameConfig::Parse("config.json", R"({"Other": true, "ParamsMap": {"EnemySpeed": 4, "Speed": 1.25}})");
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(config->GetValue(GameParam::EnemySpeed, 5), 4.0f);
  EXPECT_EQ(config->GetValue(GameParam::Speed, 1), 1.25f);
  EXPECT_EQ(config->GetValue(GameParam::BulletSpeed, 5), 5.0f);
}

// A bad tuning file never stops the game: each fault is reported with the file and the place, and
// the keys it concerns take their defaults.
TEST(GameConfigTest, BadResourcesAreReportedAndLeaveDefaults) {
  // The error is text to look for in the log. The enemy speed is 5, the default, when the whole
  // text is unusable, and 4 when only another key is at fault.
  struct Case {
    const char* text;
    const char* error;
    float enemySpeed;
  };
  // Columns count from 1: in the first text the closing brace after the trailing comma is
  // character 27.
  const std::vector<Case> cases = {
      {"{\"ParamsMap\": {\"Speed\": 2,}", "config.json: line 1, column 27: not valid JSON", 5},
      {"[1, 2]", "config.json: /: expected an object with a ParamsMap member, found an array", 5},
      {"{\"Params\": {\"Speed\": 2}}", "config.json: /: no ParamsMap member", 5},
      {"{\"ParamsMap\": [2]}", "config.json: /ParamsMap: expected an object, found an array", 5},
      {"{\"ParamsMap\": {\"Sped\": 2, \"EnemySpeed\": 4}}", "config.json: /ParamsMap/Sped: no tuning value has this name", 4},
      {"{\"ParamsMap\": {\"Speed\": \"2\", \"EnemySpeed\": 4}}", "config.json: /ParamsMap/Speed: expected a number, found a string", 4},
      {"{\"ParamsMap\": {\"Speed\": null, \"EnemySpeed\": 4}}", "config.json: /ParamsMap/Speed: expected a number, found null", 4},
      {"{\"ParamsMap\": {\"Speed\": 1e300, \"EnemySpeed\": 4}}", "config.json: /ParamsMap/Speed: the number is too large", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each case, so an error from the case before cannot satisfy this one.
    Platform::LogCapture log;
    auto config = GameConfig::Parse("config.json", c.text);
    EXPECT_TRUE(log.HasError(c.error)) << (log.Errors().empty() ? "no error" : log.Errors().front());
    // No case holds a usable Speed, so the default comes back; the 2 inside the broken JSON is
    // dropped with the rest of that text.
    EXPECT_EQ(config->GetValue(GameParam::Speed, 1), 1.0f);
    EXPECT_EQ(config->GetValue(GameParam::EnemySpeed, 5), c.enemySpeed);
  }
}

TEST(GameConfigTest, LoadConfigReadsThePackagedResource) {
  TestSupport::TempAssets assets;
  Platform::HeadlessRunner::Options options;
  options.assetsRoot = assets.root();
  Platform::HeadlessRunner runner(options);
  {
    // This capture ends with its block, before the faulty file is written. A missing resource
    // counts as an empty configuration, not as an error.
    Platform::LogCapture log;
    auto missing = States::GameInitializeState::LoadConfig();
    EXPECT_TRUE(missing->ParamsMap.empty());
    EXPECT_TRUE(log.Errors().empty());
  }
  // Written after the first load, so the second load has to read the folder again to find the
  // fault.
  assets.Write("resources/config.json", R"({"ParamsMap": {"PlayerHealth": "three"}})");
  Platform::LogCapture log;
  auto config = States::GameInitializeState::LoadConfig();
  EXPECT_TRUE(log.HasError(assets.root() + "/resources/config.json: /ParamsMap/PlayerHealth: expected a number"));
  EXPECT_EQ(config->GetValue(GameParam::PlayerHealth, 3), 3.0f);
}

TEST(GameConfigTest, TheShippedResourceIsClean) {
  Platform::HeadlessRunner runner;
  // Opened after the runner is built, so messages from the engine's own start do not count.
  Platform::LogCapture log;
  auto config = States::GameInitializeState::LoadConfig();
  // Lines holds messages of every level, so even a warning fails. The streamed part is evaluated
  // only on failure, when there is a first line to show.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
  EXPECT_FALSE(config->ParamsMap.empty());
  // Cash per kill is a range, and the player must survive a hit.
  EXPECT_LE(config->GetValue(GameParam::MinCashForEnemy, 3), config->GetValue(GameParam::MaxCashForEnemy, 10));
  EXPECT_GE(config->GetValue(GameParam::PlayerHealth, 3), 2.0f);
}

}  // namespace
}  // namespace Game::Config
