#include "ui/BonusCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/content/SceneLoader.h"
#include "platform/time/Time.h"
#include "ui/BonusFixture.h"
#include "ui/BonusItem.h"

namespace {

using Kind = BonusItem::Bonus;
using TestSupport::BonusFixture;

std::vector<Kind> Kinds(const std::vector<BonusItem*>& cards) {
  std::vector<Kind> kinds;
  for (const BonusItem* card : cards) kinds.push_back(card->bonusType);
  return kinds;
}

std::vector<Kind> Kinds(const std::vector<Platform::Ref<BonusItem>>& cards) {
  std::vector<Kind> kinds;
  for (const auto& card : cards) kinds.push_back(card->bonusType);
  return kinds;
}

TEST(BonusCoreTest, AWeightedRedrawPicksTheTemplateWhoseWeightsFirstReachTheDraw) {
  // Weights in draw order (health, money, speed, plant, overseer): 1, 2, 3, 4, 5 (sums 1, 3, 6, 10, 15).
  BonusFixture bonus({{{1, 1, 2}, {2, 1, 2}, {3, 1, 2}, {4, 1, 2}, {5, 1, 2}}});
  struct Case {
    float r;
    int index;
  };
  const Case cases[] = {{0, 0},   {0.5f, 0}, {1, 0},      {1.001f, 1}, {3, 1},
                        {3.5f, 2}, {6, 2},    {6.001f, 3}, {10, 3},     {14.9f, 4}, {15, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(BonusCore::WeightedIndex(bonus.core->bonusesToChooseList, c.r), c.index) << "r = " << c.r;
}

TEST(BonusCoreTest, TheFirstOfTheFirstTwoOffersThatIsOverseerPlantOrSpeedGoesLast) {
  BonusFixture bonus;
  struct Case {
    std::vector<Kind> offers;
    std::vector<Kind> shown;
  };
  const Case cases[] = {
      {{Kind::Speed, Kind::Plant, Kind::Money}, {Kind::Plant, Kind::Money, Kind::Speed}},
      {{Kind::Health, Kind::Money, Kind::Overseer}, {Kind::Health, Kind::Money, Kind::Overseer}},
      {{Kind::Money, Kind::Overseer, Kind::Speed}, {Kind::Money, Kind::Speed, Kind::Overseer}},
      {{Kind::Health, Kind::Money, Kind::Speed}, {Kind::Health, Kind::Money, Kind::Speed}},
      {{Kind::Plant, Kind::Speed, Kind::Money}, {Kind::Speed, Kind::Money, Kind::Plant}},
  };
  for (const Case& c : cases) {
    std::vector<BonusItem*> offers;
    for (Kind kind : c.offers) offers.push_back(&bonus.Template(kind));
    BonusCore::Reorder(offers);
    EXPECT_EQ(Kinds(offers), c.shown);
  }
}

// Over many choices in a row: three distinct cards, none of them among the three accepted before
// it, shown in the reordered order of acceptance; the plant card never once the disguise is owned.
TEST(BonusCoreTest, SuccessiveChoicesOfferDistinctCardsThatRepeatNoneOfTheThreeBefore) {
  for (const bool disguiseOwned : {false, true}) {
    SCOPED_TRACE(disguiseOwned ? "disguise owned" : "disguise not owned");
    BonusFixture bonus;
    bonus.model->Hide = disguiseOwned;
    Platform::Random::InitState(disguiseOwned ? 7 : 3);
    std::vector<Kind> accepted;
    for (int choice = 0; choice < 300; ++choice) {
      bonus.core->GenerateBonusList(1);
      const std::vector<Kind> order = Kinds(bonus.core->lastUsedBonuses);
      ASSERT_EQ(order.size(), 3u);
      std::vector<BonusItem*> expected;
      for (Kind kind : order) expected.push_back(&bonus.Template(kind));
      BonusCore::Reorder(expected);
      EXPECT_EQ(Kinds(bonus.Shown()), Kinds(expected));
      for (Kind kind : order) {
        EXPECT_FALSE(disguiseOwned && kind == Kind::Plant);
        const std::size_t before = std::min<std::size_t>(accepted.size(), 3);
        EXPECT_EQ(std::count(accepted.end() - static_cast<std::ptrdiff_t>(before), accepted.end(), kind), 0)
            << "choice " << choice;
        accepted.push_back(kind);
      }
      bonus.Clear();
    }
  }
}

// The first card of a fresh choice is drawn uniformly; the two after it by weight. With the
// overseer weighing nearly all, it still comes first only about one time in five, yet is almost
// always among the three.
TEST(BonusCoreTest, TheFirstOfferIsUniformAndTheOthersFollowTheWeights) {
  BonusFixture bonus({{{1, 1, 2}, {1, 1, 2}, {1, 1, 2}, {1, 1, 2}, {96, 1, 2}}});
  std::map<Kind, int> first;
  int overseerOffered = 0;
  const int runs = 1000;
  Platform::Random::InitState(11);
  for (int run = 0; run < runs; ++run) {
    bonus.core->lastUsedBonuses.clear();
    bonus.core->GenerateBonusList(1);
    const std::vector<Kind> order = Kinds(bonus.core->lastUsedBonuses);
    ++first[order.front()];
    overseerOffered += std::count(order.begin(), order.end(), Kind::Overseer) > 0;
    bonus.Clear();
  }
  for (Kind kind : {Kind::Health, Kind::Money, Kind::Speed, Kind::Plant, Kind::Overseer}) {
    EXPECT_GT(first[kind], 150) << BonusItem::KindName(kind);
    EXPECT_LT(first[kind], 250) << BonusItem::KindName(kind);
  }
  EXPECT_GT(overseerOffered, 950);
}

// Weights the loader accepts may still leave the one allowed card no share of the float total
// (a millionth next to a hundred): the draw takes it after its redraws run out, never spinning.
TEST(BonusCoreTest, TheDrawEndsWhenTheOnlyAllowedCardsWeighTooLittleToBeDrawn) {
  BonusFixture bonus({{{100, 1, 2}, {100, 1, 2}, {100, 1, 2}, {100, 1, 2}, {1e-6f, 1, 2}}});
  bonus.model->Hide = true;  // the plant card is out
  for (const uint64_t seed : {1u, 2u, 3u}) {
    Platform::Random::InitState(seed);
    bonus.core->lastUsedBonuses.clear();
    for (Kind kind : {Kind::Health, Kind::Money, Kind::Speed}) bonus.core->lastUsedBonuses.emplace_back(bonus.Template(kind));
    bonus.core->GenerateBonusList(1);
    const std::vector<Kind> order = Kinds(bonus.core->lastUsedBonuses);
    EXPECT_EQ(order, (std::vector<Kind>{Kind::Overseer, Kind::Health, Kind::Money})) << "seed " << seed;
    bonus.Clear();
  }
}

// Cards and a choice whose data would let the draw run for ever, or leave the Overseer card
// nothing to size, are refused when their files load, naming the file, the place and the fault.
TEST(BonusCoreTest, TemplatesThatCouldStallTheDrawAreRefusedWhenTheyLoad) {
  struct Case {
    const char* file;
    std::string text;
    const char* error;
  };
  const auto card = [](int kind, const std::string& rest) {
    return R"({"objects": [{"name": "Card", "components": [{"type": "Text"}, {"type": "BonusItem", "bonusType": )" +
           std::to_string(kind) + R"(, "percentText": "@.:Text")" + rest + "}]}]}";
  };
  const Case cases[] = {
      {"prefabs/money.json", card(2, R"(, "chanceWeight": 0, "minMaxParameter": [50, 51])"),
       "prefabs/money.json: /objects/0/components/1: the Money card needs a positive chanceWeight"},
      {"prefabs/speed.json", card(1, R"(, "chanceWeight": -2, "minMaxParameter": [10, 21])"),
       "prefabs/speed.json: /objects/0/components/1: the Speed card needs a positive chanceWeight"},
      {"prefabs/money.json", card(2, R"(, "chanceWeight": 1e9, "minMaxParameter": [50, 51])"),
       "prefabs/money.json: /objects/0/components/1: the Money card's chanceWeight 1000000000.000000 is above 100"},
      {"prefabs/health.json", card(0, R"(, "minMaxParameter": [1, 2])"),
       "prefabs/health.json: /objects/0/components/1: the Health card needs a positive chanceWeight"},
      {"prefabs/overseer.json", card(4, R"(, "chanceWeight": 1, "minMaxParameter": [15, 31])"),
       "prefabs/overseer.json: /objects/0/components/1: the Overseer card needs an effect in myEffects"},
      {"prefabs/overseer.json",
       card(4, R"(, "chanceWeight": 1, "minMaxParameter": [15, 31], "myEffects": [{"scale": 2}])"),
       "prefabs/overseer.json: /objects/0/components/1: the Overseer card needs an effect in myEffects"},
      {"prefabs/health.json", card(0, R"(, "chanceWeight": 1, "minMaxParameter": [3, 1])"),
       "prefabs/health.json: /objects/0/components/1: the Health card's minMaxParameter [3, 1] runs backwards"},
      {"prefabs/plant.json", card(7, R"(, "chanceWeight": 1)"),
       "prefabs/plant.json: /objects/0/components/1: bonusType 7 names no bonus"},
      {"prefabs/plant.json", card(2, R"(, "chanceWeight": 1, "minMaxParameter": [1, 2])"),
       "scenes/bonus.json: /objects/1/components/0: the plant card template is a Money card"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    BonusFixture bonus;
    bonus.assets.Write(c.file, c.text);
    // A fresh engine, so that the prefab is read again.
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = bonus.assets.root();
    bonus.runner.reset();
    bonus.runner = std::make_unique<Platform::HeadlessRunner>(options);
    Game::AddGameServices(bonus.runner->engine());
    Game::RegisterGameComponents(bonus.runner->engine().registry());
    Platform::Scene scene(bonus.runner->engine(), Platform::Scene::Kind::Level, "bonus", -1);
    std::string error;
    EXPECT_FALSE(Platform::SceneLoader(bonus.runner->engine()).LoadFile("scenes/bonus.json", scene, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(BonusCoreTest, AChoiceWithoutItsFiveTemplatesIsRefusedWhenItLoads) {
  BonusFixture bonus;
  bonus.assets.Write("scenes/bonus.json", R"({"objects": [{"name": "Cards"}, {"name": "Bonus", "components": [
      {"type": "BonusCore", "chooseFilled": "@Cards", "health": "asset:prefabs/health.json"}]}]})");
  Platform::Scene scene(bonus.runner->engine(), Platform::Scene::Kind::Level, "bonus", -1);
  std::string error;
  EXPECT_FALSE(Platform::SceneLoader(bonus.runner->engine()).LoadFile("scenes/bonus.json", scene, error));
  EXPECT_NE(error.find("scenes/bonus.json: /objects/1/components/0: the money card template is not set"), std::string::npos)
      << error;
}

}  // namespace
