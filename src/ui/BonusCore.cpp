#include "ui/BonusCore.h"

#include <algorithm>

#include "core/utilities/MathUtil.h"
#include "platform/base/Assert.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "ui/BonusItem.h"
#include "ui/GameHud.h"
#include "units/IPlayerVisualizer.h"
#include "units/LevelView.h"

namespace {

using Kind = BonusItem::Bonus;

// The level's player as the bonuses reach him; null between levels.
Game::IPlayerVisualizer* LevelPlayer() {
  const Game::LevelView* level = Game::LevelView::instance.Get();
  return level ? level->PlayerVisualizer.Get() : nullptr;
}

bool LeadsToTheEnd(Kind kind) { return kind == Kind::Overseer || kind == Kind::Plant || kind == Kind::Speed; }

}  // namespace

void BonusCore::Fields(Platform::FieldList<BonusCore>& f) {
  f("chooseFilled", &BonusCore::chooseFilled)("health", &BonusCore::health)("money", &BonusCore::money);
  f("speed", &BonusCore::speed)("plant", &BonusCore::plant)("overseer", &BonusCore::overseer);
}

std::string BonusCore::ContentFault() const {
  struct Slot {
    const char* name;
    const Platform::Ref<BonusItem>& card;
    Kind kind;
  };
  const Slot slots[] = {{"health", health, Kind::Health},
                        {"money", money, Kind::Money},
                        {"speed", speed, Kind::Speed},
                        {"plant", plant, Kind::Plant},
                        {"overseer", overseer, Kind::Overseer}};
  for (const Slot& slot : slots) {
    if (!slot.card) return std::string("the ") + slot.name + " card template is not set";
    if (slot.card->bonusType != slot.kind)
      return std::string("the ") + slot.name + " card template is a " + BonusItem::KindName(slot.card->bonusType) +
             " card";
  }
  if (!chooseFilled) return "chooseFilled is not set: the cards need a parent in the bonus menu";
  return "";
}

void BonusCore::OnStart() { bonusesToChooseList = {health, money, speed, plant, overseer}; }

bool BonusCore::Excluded(const BonusItem& candidate) const {
  for (const auto& used : lastUsedBonuses)
    if (used.Get() == &candidate) return true;
  return candidate.bonusType == Kind::Plant && player && player->Hide;
}

int BonusCore::WeightedIndex(const std::vector<Platform::Ref<BonusItem>>& templates, float r) {
  float total = 0;
  for (const auto& card : templates) total += card->chanceWeight;
  float above = total;
  for (int k = static_cast<int>(templates.size()) - 1; k >= 0; --k) {
    above -= templates[static_cast<std::size_t>(k)]->chanceWeight;
    if (above < r) return k;
  }
  // r of 0, or rounding that leaves the first template's share a hair above r.
  return 0;
}

void BonusCore::Reorder(std::vector<BonusItem*>& offers) {
  for (std::size_t i = 0; i < 2 && i < offers.size(); ++i) {
    if (!LeadsToTheEnd(offers[i]->bonusType)) continue;
    BonusItem* moved = offers[i];
    offers.erase(offers.begin() + static_cast<std::ptrdiff_t>(i));
    offers.push_back(moved);
    return;
  }
}

void BonusCore::GenerateBonusList(int onLevel) {
  bonusWasOnLevels.push_back(onLevel);
  bool ready = bonusesToChooseList.size() == static_cast<std::size_t>(kTemplates);
  for (const auto& card : bonusesToChooseList) ready = ready && card;
  // With fewer than five distinct templates the exclusions could leave nothing to draw.
  QC_ASSERT(ready && chooseFilled,
            "BonusCore::GenerateBonusList: the five card templates and chooseFilled must be set, and the "
            "component must have started (it fills its draw list when it starts)");

  float total = 0;
  for (const auto& card : bonusesToChooseList) total += card->chanceWeight;
  std::vector<BonusItem*> offers;
  int i = Platform::Random::Range(0, kTemplates);
  int redraws = 0;
  while (static_cast<int>(offers.size()) < kOffers) {
    BonusItem& candidate = *bonusesToChooseList[static_cast<std::size_t>(i)];
    if (Excluded(candidate)) {
      // The only cards left may weigh too little to be drawn in any time (or, next to large
      // weights, nothing at all in the float total): after enough tries the first allowed one.
      if (++redraws > kMaxRedraws) {
        for (i = 0; i < kTemplates && Excluded(*bonusesToChooseList[static_cast<std::size_t>(i)]); ++i) {
        }
        QC_ASSERT(i < kTemplates, "BonusCore::GenerateBonusList: every card is excluded");
      } else {
        i = WeightedIndex(bonusesToChooseList, Platform::Random::Range(0.0f, total));
      }
      continue;
    }
    redraws = 0;
    offers.push_back(&candidate);
    lastUsedBonuses.emplace_back(candidate);
    if (lastUsedBonuses.size() > static_cast<std::size_t>(kOffers)) lastUsedBonuses.erase(lastUsedBonuses.begin());
  }
  Reorder(offers);
  for (BonusItem* offer : offers) {
    BonusItem& card = Platform::Instantiate(*offer, chooseFilled.Get());
    if (card.bonusType != Kind::Plant) card.SetParameter();
  }
}

void BonusCore::ClearBonusList() {
  if (!chooseFilled) return;
  for (Platform::Transform* child : chooseFilled->children()) Platform::Destroy(child->sceneObject());
}

// Every change of health is announced, so that the HUD's bar shows the refill at once.
void BonusCore::HealthToNormal() {
  if (!player) return;
  player->Health = player->MaxHealth;
  player->SetChanged();
}

Game::GameModel& BonusCore::Model() const {
  QC_ASSERT(player != nullptr, "BonusCore: no game model to give the bonus to; the loading state hands it over");
  return *player;
}

void BonusCore::GiveHealthBonus(int amount) {
  Game::GameModel& model = Model();
  model.MaxHealth = Utilities::MathUtil::AddSaturated(model.MaxHealth, amount);
  model.Health = model.MaxHealth;
  model.SetChanged();
}

void BonusCore::GiveSpeedBonus(float percent) { speedBonusPercent += percent; }

void BonusCore::GiveMoneyBonus(int amount) {
  Game::GameModel& model = Model();
  model.Cash = Utilities::MathUtil::AddSaturated(model.Cash, amount);
  if (Game::UI::GameHud::instance) Game::UI::GameHud::instance->SetCash(model.Cash);
}

void BonusCore::GivePlantBonus() {
  Game::GameModel& model = Model();
  model.Hide = true;
  // The play state switches the disguise on at the start of each level; the level being started
  // has begun already.
  if (Game::IPlayerVisualizer* visualizer = LevelPlayer()) visualizer->SetDisguiseEnabled(model.Hide);
}

void BonusCore::GiveOverseerBonus(float percent) {
  // The level's player brings a radar of his own, so the widening lasts for this level only.
  if (Game::IPlayerVisualizer* visualizer = LevelPlayer()) visualizer->WidenRadar(percent);
}

float BonusCore::RadarRadius() const {
  const Game::IPlayerVisualizer* visualizer = LevelPlayer();
  return visualizer ? visualizer->RadarRadius() : 0;
}

void BonusCore::AddBoostEffect(const std::vector<SpecificParticleScaleEffect>& particles) {
  StartRoutine(Boost(particles));
}

Platform::Routine BonusCore::Boost(std::vector<SpecificParticleScaleEffect> particles) {
  co_await Platform::WaitForSeconds(kBoostDelay);
  const Game::IPlayerVisualizer* visualizer = LevelPlayer();
  // The level may have gone in the meantime (the game quit, the scene was removed).
  if (!visualizer) co_return;
  const Platform::Vector3 at = visualizer->transform().position() + Platform::Vector3(0, 0.1f, 0);
  for (const SpecificParticleScaleEffect& effect : particles) {
    if (!effect.particle) continue;
    Platform::SceneObject& clone = Platform::Instantiate(effect.particle->sceneObject());
    clone.transform().SetLocalScale({effect.scale, effect.scale, effect.scale});
    clone.transform().SetPosition(at);
  }
}
