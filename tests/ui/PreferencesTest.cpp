/*
 * Exercises the sound and vibration switches from the tap to the stored record and back in a later
 * run. Start opens a game on the test's data folder; resetting it and calling Start again on the
 * same folder stands for closing and reopening the game. Shows checks a switch on the screen,
 * while Stored reads the record from the folder, apart from the running game. The haptics flag is
 * static, so tests set it before a start to prove that the game itself changes it.
 */
#include "ui/Preferences.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/Haptics.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/time/Time.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"

namespace Game::UI {
namespace {

using Platform::Vector2;

// The settings gear, the two switches and the panel's close control at the reference screen size.
const Vector2 kGear{970, 1810};
const Vector2 kSound{750, 1090};
const Vector2 kVibration{750, 930};
const Vector2 kClose{540, 690};

class PreferencesTest : public ::testing::Test {
 protected:
  // Haptics stay as the last test left them, so they are switched back on for whatever runs next
  // in the process.
  ~PreferencesTest() override { Platform::Haptics::SetEnabled(true); }

  // Starts the game on the data folder and waits for the main menu of the first level.
  void Start() {
    game = std::make_unique<TestSupport::GameRun>(data.root());
    game->Open();
    game->runner->Step();
    game->SkipBonusChoices();
    game->StepGameSeconds(1.5f);
    ASSERT_TRUE(Preferences::instance);
  }
  std::string Stored() {
    Platform::FixedWallClock clock(0);
    // A new store on the same folder sees only what has been saved, which shows that the game
    // wrote the change at once.
    return Platform::PreferencesStore(data.root(), clock).GetString("model");
  }
  bool Shows(const Preferences::PrefStat& stat, bool value) {
    // The value and both pictures must agree: exactly one of on and off is active.
    return stat.current == value && stat.on->activeSelf() == value && stat.off->activeSelf() == !value;
  }

  TestSupport::TempAssets data;
  std::unique_ptr<TestSupport::GameRun> game;
};

TEST_F(PreferencesTest, ANewGameShowsBothSwitchesOnAndVibrates) {
  // Off beforehand, so that finding it on afterwards can only come from the game's start.
  Platform::Haptics::SetEnabled(false);
  Start();
  Preferences& prefs = *Preferences::instance;
  EXPECT_TRUE(Shows(prefs.sound, true));
  EXPECT_TRUE(Shows(prefs.vibro, true));
  EXPECT_TRUE(Platform::Haptics::enabled());
}

TEST_F(PreferencesTest, TheVibrationSwitchTurnsHapticsOffAndIsStoredAtOnce) {
  Start();
  Preferences& prefs = *Preferences::instance;
  EXPECT_FALSE(prefs.prefsOpenMenu->activeSelf());
  game->Tap(kGear);
  ASSERT_TRUE(prefs.prefsOpenMenu->activeSelf());
  EXPECT_FALSE(prefs.prefsMenu->activeSelf());
  game->Tap(kVibration);
  EXPECT_FALSE(Platform::Haptics::enabled());
  EXPECT_TRUE(Shows(prefs.vibro, false));
  EXPECT_TRUE(Shows(prefs.sound, true));
  EXPECT_NE(Stored().find(R"("Sound":true,"Vibro":false)"), std::string::npos) << Stored();
  game->Tap(kSound);
  EXPECT_NE(Stored().find(R"("Sound":false,"Vibro":false)"), std::string::npos) << Stored();
  game->Tap(kClose);
  EXPECT_FALSE(prefs.prefsOpenMenu->activeSelf());
  EXPECT_TRUE(prefs.prefsMenu->activeSelf());

  // The next run reads them back.
  game.reset();
  // Switched on again so that the last check proves the stored setting was applied, not that the
  // flag was left over.
  Platform::Haptics::SetEnabled(true);
  Start();
  EXPECT_TRUE(Shows(Preferences::instance->vibro, false));
  EXPECT_TRUE(Shows(Preferences::instance->sound, false));
  EXPECT_FALSE(Platform::Haptics::enabled());
}

TEST_F(PreferencesTest, StartingALevelKeepsTheStoredSettings) {
  // The two records are opposites, so neither fixed defaults nor swapped fields could pass both.
  for (const char* record : {R"({"Level":1,"Sound":false,"Vibro":true})", R"({"Level":1,"Sound":true,"Vibro":false})"}) {
    SCOPED_TRACE(record);
    {
      Platform::FixedWallClock clock(0);
      Platform::PreferencesStore store(data.root(), clock);
      store.SetString("model", record);
      store.Save();
    }
    Start();
    const std::string stored = Stored();
    // The first 10 characters are {"Level":1 and the last is the closing brace. Cutting both
    // leaves ,"Sound":false,"Vibro":true for the first record, which is found whatever other
    // fields the game writes around it.
    const std::string settings = std::string(record).substr(10);
    EXPECT_NE(stored.find(settings.substr(0, settings.size() - 1)), std::string::npos) << stored;
    // The game is closed before the next record is written, so the two do not use the folder at
    // the same time.
    game.reset();
  }
}

}  // namespace
}  // namespace Game::UI
