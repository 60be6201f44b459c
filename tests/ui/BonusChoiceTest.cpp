/*
 * Takes a new game on the real game scene to its bonus choice and checks what a bonus changes in
 * the model, the menus and the player. SetUp steps the game until play has begun and the
 * transition is gone; the helpers then reach the live objects through the game's context and the
 * HUD's static instance. The first test taps an offered card, two others make a chosen card from
 * its template, and the last gives bonuses directly. Two of them go on to lose and retry the
 * level, to see which bonuses last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/KillMe.h"
#include "flow/states/GamePlayState.h"
#include "flow/states/GameStateManager.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlantTransformation.h"
#include "player/PlayerRadar.h"
#include "player/PlayerView.h"
#include "player/PlayerVisualizer.h"
#include "support/GameRun.h"
#include "support/TempAssets.h"
#include "ui/BonusCore.h"
#include "ui/BonusItem.h"
#include "ui/GameHud.h"
#include "units/GameModel.h"

namespace Game::UI {
namespace {

using Kind = BonusItem::Bonus;

// Screen points for Tap: the first starts the level from the main menu, the second retries from
// the lose screen. They must move with the buttons they hit.
const Platform::Vector2 kStart{540, 460};
const Platform::Vector2 kRetry{540, 830};

// A new game on the real game scene and its first level, up to the bonus choice before stage 1.
class BonusChoiceTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so each test may count on the game
  // being in play. Playing is asked first, so Find does not go through GameHud::instance before
  // the play state is current.
  void SetUp() override {
    game.Open();
    game.runner->Step();
    ASSERT_TRUE(StepUntil([&] { return Playing() && !Find("Transition").activeSelf(); }, 10));
  }

  Injection::Context& Context() { return *game.start()->Context(); }
  // The cast gives null for any other state, which reads as false.
  bool Playing() { return dynamic_cast<States::GamePlayState*>(Context().Get<States::GameStateManager>().Current()); }
  GameHud& Hud() { return *GameHud::instance; }
  GameModel& Model() { return Context().Get<GameModel>(); }
  // The path must name an object in the HUD's scene, since the result is dereferenced at once.
  Platform::SceneObject& Find(const std::string& path) { return *GameHud::instance->sceneObject().scene().Find(path); }
  bool StepUntil(const std::function<bool()>& done, float seconds) { return game.StepUntil(done, seconds); }
  std::vector<BonusItem*> Cards() {
    std::vector<BonusItem*> cards;
    for (Platform::SceneObject* card : game.BonusCards()) cards.push_back(card->GetComponent<BonusItem>());
    return cards;
  }
  // The boost effects alive in the scenes, by their position.
  std::vector<Platform::Vector3> Effects() {
    std::vector<Platform::Vector3> at;
    for (Misc::KillMe* effect : Platform::FindAll<Misc::KillMe>()) at.push_back(effect->transform().position());
    return at;
  }

  // Declared before game, which needs its folder at construction; members are destroyed in
  // reverse, so the game ends before the folder is deleted.
  TestSupport::TempAssets data;
  TestSupport::GameRun game{data.root()};
};

TEST_F(BonusChoiceTest, ANewGameOpensOnThreeCardsAndTheCardTakenAppliesAndGivesBackTheMainMenu) {
  EXPECT_TRUE(Hud().bonusMenu->activeSelf());
  EXPECT_FALSE(Hud().mainMenu->activeSelf());
  EXPECT_FALSE(Hud().gameMenu->activeSelf());
  EXPECT_EQ(BonusCore::instance->bonusWasOnLevels, (std::vector<int>{1}));
  const std::vector<BonusItem*> cards = Cards();
  ASSERT_EQ(cards.size(), 3u);
  for (BonusItem* card : cards) {
    EXPECT_NE(card->sceneObject().GetComponent<Platform::Button>(), nullptr);
    if (card->bonusType == Kind::Plant) continue;
    EXPECT_GE(card->parameter, card->minMaxParameter.x);
    // The upper bound is exclusive: a range of [50, 51] can give only 50.
    EXPECT_LT(card->parameter, card->minMaxParameter.y);
    EXPECT_EQ(card->percentText->text().rfind(std::string("+").append(std::to_string(card->parameter)), 0), 0u) << card->percentText->text();
  }

  BonusItem& first = *cards.front();
  // Everything compared later is copied before the tap, because the tap clears the cards and first
  // must not be read after it.
  const Kind kind = first.bonusType;
  const int parameter = first.parameter;
  const int maxHealth = Model().MaxHealth;
  const int cash = Model().Cash;
  const float speedBefore = BonusCore::instance->speedBonusPercent;
  const Platform::Vector3 player = Player::PlayerVisualizer::instance->transform().position();
  game.TakeFirstBonusCard();

  SCOPED_TRACE(BonusItem::KindName(kind));
  EXPECT_FALSE(Hud().bonusMenu->activeSelf());
  EXPECT_TRUE(Hud().mainMenu->activeSelf());
  EXPECT_TRUE(game.BonusCards().empty()) << "every card goes in the same click";
  // The draw decides which kind comes first, so a run checks just one of these branches. The
  // Overseer's effect on the radar has its own test below.
  switch (kind) {
    case Kind::Health:
      EXPECT_EQ(Model().MaxHealth, maxHealth + parameter);
      // The card also heals fully, up to the raised maximum.
      EXPECT_EQ(Model().Health, Model().MaxHealth);
      break;
    case Kind::Speed: EXPECT_FLOAT_EQ(BonusCore::instance->speedBonusPercent, speedBefore + static_cast<float>(parameter)); break;
    case Kind::Money:
      EXPECT_EQ(Model().Cash, cash + parameter);
      EXPECT_EQ(Find("HUD/Game Menu/Cash/Count").GetComponent<Platform::Text>()->text(), std::to_string(Model().Cash));
      break;
    case Kind::Plant: EXPECT_TRUE(Model().Hide); break;
    case Kind::Overseer: break;
  }

  // The card's effects appear at the player a fifth of a second after the click.
  EXPECT_TRUE(Effects().empty());
  const float clicked = Platform::Time::time();
  ASSERT_TRUE(StepUntil([&] { return !Effects().empty(); }, 1));
  // Time moves in steps, so the step that first shows an effect may land a little after the delay;
  // the tolerance of 1/30 s allows for that.
  EXPECT_NEAR(Platform::Time::time() - clicked, BonusCore::kBoostDelay, 1.0f / 30);
  for (const Platform::Vector3& at : Effects()) {
    EXPECT_NEAR(at.x, player.x, 1e-3f);
    EXPECT_NEAR(at.y, player.y + 0.1f, 1e-3f);
    EXPECT_NEAR(at.z, player.z, 1e-3f);
  }

  // The level is played from the main menu as ever.
  game.Tap(kStart);
  EXPECT_TRUE(Hud().gameMenu->activeSelf());
}

TEST_F(BonusChoiceTest, ThePlantCardSwitchesTheDisguiseOfTheLevelsPlayerOn) {
  Player::PlantTransformation& disguise = *Player::PlayerVisualizer::instance->playerView->plant;
  EXPECT_FALSE(disguise.enabled()) << "a new game owns no disguise";
  // Made from the template because the random draw might not offer this card.
  BonusItem& card = Platform::Instantiate(*BonusCore::instance->plant, BonusCore::instance->chooseFilled.Get());
  card.SetBonus();
  EXPECT_TRUE(Model().Hide);
  EXPECT_TRUE(disguise.enabled());
  EXPECT_TRUE(Hud().mainMenu->activeSelf());
}

TEST_F(BonusChoiceTest, TheOverseerCardWidensTheRadarOfThisLevelOnlyAndItsEffectSpreadsOverIt) {
  PlayerRadar& radar = *Player::PlayerVisualizer::instance->radar;
  const float start = radar.radius;
  BonusItem& card = Platform::Instantiate(*BonusCore::instance->overseer, BonusCore::instance->chooseFilled.Get());
  // Set by hand to fix the expected result: 20 percent widens the radius by a factor of 1.2.
  card.parameter = 20;
  card.SetBonus();
  EXPECT_FLOAT_EQ(radar.radius, start * 1.2f);
  ASSERT_TRUE(StepUntil([&] { return !Effects().empty(); }, 1));
  for (Misc::KillMe* effect : Platform::FindAll<Misc::KillMe>())
    EXPECT_FLOAT_EQ(effect->transform().localScale().x, radar.radius / 2);

  // The next time the level is played its player brings his own radar.
  game.Tap(kStart);
  Hud().ShowLoseScreen();
  game.Tap(kRetry);
  ASSERT_TRUE(StepUntil([&] { return Playing() && !Find("Transition").activeSelf(); }, 10));
  // The player is looked up again, because the radar reference above belongs to the level before
  // the retry.
  EXPECT_FLOAT_EQ(Player::PlayerVisualizer::instance->radar->radius, start);
}

TEST_F(BonusChoiceTest, ALostLevelDropsTheUnsavedCashBonusKeepsTheSpeedBonusAndOffersNoSecondChoice) {
  BonusCore& core = *BonusCore::instance;
  const int cash = Model().Cash;
  core.GiveMoneyBonus(50);
  core.GiveSpeedBonus(20);
  // No card is taken in this test, so it makes this call itself before tapping start.
  Hud().BonusAndElements(false, 0);
  game.Tap(kStart);
  ASSERT_TRUE(Hud().gameMenu->activeSelf());
  // Shows that the cash had arrived before the loss, so the check after the retry proves it was
  // dropped and not that it was never given.
  EXPECT_EQ(Model().Cash, cash + 50);

  Hud().ShowLoseScreen();
  game.Tap(kRetry);
  ASSERT_TRUE(StepUntil([&] { return Playing() && !Find("Transition").activeSelf(); }, 10));
  EXPECT_EQ(Model().Cash, cash) << "the reloaded record never had it";
  // The bonus is kept on BonusCore and not in the reloaded record; the same core object is read
  // before and after the retry.
  EXPECT_FLOAT_EQ(core.speedBonusPercent, 20);
  EXPECT_FALSE(Hud().bonusMenu->activeSelf()) << "the replayed stage had its choice";
  EXPECT_TRUE(Hud().mainMenu->activeSelf());
  // Still a single entry: replaying stage 1 neither removes it nor adds it again.
  EXPECT_EQ(core.bonusWasOnLevels, (std::vector<int>{1}));
}

}  // namespace
}  // namespace Game::UI
