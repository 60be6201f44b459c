/*
 * Draws amounts on bonus cards and applies them to the game model. Each test builds its own
 * BonusFixture, clones a template card with Instantiate, then either lets SetParameter draw an
 * amount or sets one by hand before SetBonus. The fixture gives BonusCore the same model object
 * the tests read, so a card's effect shows up there directly.
 */
#include "ui/BonusItem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "ui/BonusFixture.h"

namespace {

using Kind = BonusItem::Bonus;
using TestSupport::BonusFixture;

TEST(BonusItemTest, ACardShowsItsAmountWithTheSignOfItsKind) {
  // Ranges in draw order (health, money, speed, plant, overseer).
  BonusFixture bonus({{{1, 1, 2}, {1, 50, 51}, {1, 10, 21}, {1, 0, 0}, {1, 15, 16}}});
  struct Case {
    Kind kind;
    const char* text;
  };
  // The upper end of a range is left out, so (1, 2) can only give 1, (50, 51) only 50 and (15, 16)
  // only 15, which makes these texts certain.
  for (const Case& c : {Case{Kind::Health, "+1"}, Case{Kind::Money, "+50"}, Case{Kind::Overseer, "+15% SIGHT"}}) {
    BonusItem& card = Platform::Instantiate(bonus.Template(c.kind));
    card.SetParameter();
    EXPECT_EQ(card.percentText->text(), c.text);
  }

  // A speed card drawn over (10, 21) shows every amount from 10 to 20, and no other.
  std::set<int> drawn;
  BonusItem& speed = Platform::Instantiate(bonus.Template(Kind::Speed));
  for (int draw = 0; draw < 400; ++draw) {
    speed.SetParameter();
    ASSERT_GE(speed.parameter, 10);
    ASSERT_LE(speed.parameter, 20);
    EXPECT_EQ(speed.percentText->text(), std::string("+").append(std::to_string(speed.parameter)).append("%"));
    drawn.insert(speed.parameter);
  }
  // 10 to 20 is 11 values; with 400 even draws, missing one of them is practically impossible.
  EXPECT_EQ(drawn.size(), 11u);

  // An empty range gives its one end.
  BonusItem& fixed = Platform::Instantiate(bonus.Template(Kind::Money));
  fixed.minMaxParameter = {7, 7};
  fixed.SetParameter();
  EXPECT_EQ(fixed.percentText->text(), "+7");
}

TEST(BonusItemTest, AFreshCardHoldsNoAmountUntilItIsDrawn) {
  BonusFixture bonus({{{1, 5, 6}, {1, 5, 6}, {1, 5, 6}, {1, 0, 0}, {1, 5, 6}}});
  BonusItem& card = Platform::Instantiate(bonus.Template(Kind::Money));
  card.SetParameter();
  // The source card already holds 5, so a 0 here shows that cloning does not carry the drawn
  // amount over.
  EXPECT_EQ(Platform::Instantiate(card).parameter, 0);
}

TEST(BonusItemTest, EachCardChangesTheModelAsItsKindSays) {
  BonusFixture bonus;
  Game::GameModel& model = *bonus.model;
  model.MaxHealth = 3;
  model.Health = 2;
  model.Cash = 7;
  const auto take = [&](Kind kind, int parameter) {
    BonusItem& card = Platform::Instantiate(bonus.Template(kind));
    card.parameter = parameter;
    card.SetBonus();
  };

  take(Kind::Health, 1);
  EXPECT_EQ(model.MaxHealth, 4);
  // Health goes from 2 to 4, not to 3: the card raises the maximum by one and also refills up to
  // it.
  EXPECT_EQ(model.Health, 4);
  take(Kind::Speed, 20);
  take(Kind::Speed, 15);
  // Speed cards add up, 20 + 15, and the sum is kept on the core, not in the model.
  EXPECT_FLOAT_EQ(bonus.core->speedBonusPercent, 35);
  take(Kind::Money, 50);
  EXPECT_EQ(model.Cash, 57);
  EXPECT_FALSE(model.Hide);
  take(Kind::Plant, 0);
  EXPECT_TRUE(model.Hide);
  EXPECT_EQ(model.MaxHealth, 4) << "one card, one change";
  EXPECT_EQ(model.Cash, 57);
}

}  // namespace
