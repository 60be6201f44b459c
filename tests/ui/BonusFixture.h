#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameInstaller.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "support/TempAssets.h"
#include "ui/BonusCore.h"
#include "ui/BonusItem.h"
#include "units/GameModel.h"

namespace TestSupport {

// A card template's weight in the draw and the range of its amount.
struct BonusCard {
  float weight = 1;
  int x = 1;
  int y = 2;
};

// A bonus choice of its own on a small scene: five card templates written as prefabs, a parent
// for the cards and the level's model. The cards' weights and ranges are the test's.
class BonusFixture {
 public:
  using Card = BonusCard;
  // In draw order: health, money, speed, plant, overseer.
  using Cards = std::array<Card, 5>;

  static constexpr const char* kSlots[5] = {"health", "money", "speed", "plant", "overseer"};
  static constexpr int kKinds[5] = {0, 2, 1, 3, 4};

  BonusFixture() : BonusFixture(Cards{}) {}
  explicit BonusFixture(const Cards& cards) {
    assets.Write("build.json", R"({"scenes": ["scenes/bonus.json"]})");
    assets.Write("prefabs/fx.json",
                 R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem"}, {"type": "KillMe"}]}]})");
    std::string fields;
    for (int k = 0; k < 5; ++k) {
      const Card& card = cards[static_cast<std::size_t>(k)];
      assets.Write(std::string("prefabs/") + kSlots[k] + ".json", CardPrefab(kKinds[k], card));
      fields += std::string(", \"") + kSlots[k] + "\": \"asset:prefabs/" + kSlots[k] + ".json\"";
    }
    assets.Write("scenes/bonus.json", R"({"objects": [{"name": "Cards"},
        {"name": "Bonus", "components": [{"type": "BonusCore", "chooseFilled": "@Cards")" + fields + "}]}]}");
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assets.root();
    runner = std::make_unique<Platform::HeadlessRunner>(options);
    Game::AddGameServices(runner->engine());
    Game::RegisterGameComponents(runner->engine().registry());
    EXPECT_TRUE(runner->engine().LoadBuildList());
    Platform::SceneManager::LoadScene(0);
    runner->Step();
    core = BonusCore::instance.Get();
    EXPECT_NE(core, nullptr);
    core->player = model;
  }

  static std::string CardPrefab(int kind, const Card& card) {
    return R"({"objects": [{"name": "Card", "components": [{"type": "Text"}, {"type": "BonusItem", "bonusType": )" +
           std::to_string(kind) + R"(, "chanceWeight": )" + std::to_string(card.weight) +
           R"(, "minMaxParameter": [)" + std::to_string(card.x) + ", " + std::to_string(card.y) +
           R"(], "percentText": "@.:Text", "myEffects": [{"particle": "asset:prefabs/fx.json", "scale": 1.5}]}]}]})";
  }

  BonusItem& Template(BonusItem::Bonus kind) {
    for (const auto& card : core->bonusesToChooseList)
      if (card->bonusType == kind) return *card;
    ADD_FAILURE() << "no template of that kind";
    return *core->bonusesToChooseList.front();
  }
  // The cards on show, first card first.
  std::vector<BonusItem*> Shown() {
    std::vector<BonusItem*> cards;
    for (Platform::Transform* child : core->chooseFilled->children())
      if (!child->sceneObject().destroying()) cards.push_back(child->sceneObject().GetComponent<BonusItem>());
    return cards;
  }
  // Takes the cards away again, as the end of the frame does.
  void Clear() {
    core->ClearBonusList();
    runner->Step();
  }

  TempAssets assets;
  std::unique_ptr<Platform::HeadlessRunner> runner;
  std::shared_ptr<Game::GameModel> model = std::make_shared<Game::GameModel>();
  BonusCore* core = nullptr;
};

}  // namespace TestSupport
