#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/KillMe.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "ui/RecordTraits.h"
#include "units/GameModel.h"

class BonusItem;

// The bonus choice of the game scene: draws three of the five card templates by weight, shows
// them under `chooseFilled` and applies the one taken to the level's model or to the player.
class BonusCore : public Platform::Behaviour {
 public:
  // An effect played around the player when a card is taken; it removes itself.
  struct SpecificParticleScaleEffect {
    Platform::Ref<Misc::KillMe> particle;
    float scale = 1;

    template <class V>
    static void Members(V& v) {
      v("particle", &SpecificParticleScaleEffect::particle)("scale", &SpecificParticleScaleEffect::scale);
    }
  };

  // Cards shown per choice, and templates drawn from.
  static constexpr int kOffers = 3;
  static constexpr int kTemplates = 5;
  // Excluded cards redrawn in a row before the draw takes the first allowed card.
  static constexpr int kMaxRedraws = 1000;
  // Game seconds between taking a card and its effects at the player.
  static constexpr float kBoostDelay = 0.2f;

  static void Fields(Platform::FieldList<BonusCore>& f);
  // The draw ends only with five templates of the five kinds, each in its own slot.
  std::string ContentFault() const;

  // Set when the component is created, never cleared.
  static inline Platform::Ref<BonusCore> instance;

  // Notes that stage `onLevel` had its choice, then draws and shows three cards.
  void GenerateBonusList(int onLevel);
  // Destroys every card under `chooseFilled`.
  void ClearBonusList();
  void HealthToNormal();
  void GiveHealthBonus(int health);
  void GiveSpeedBonus(float percent);
  void GiveMoneyBonus(int money);
  void GivePlantBonus();
  void GiveOverseerBonus(float percent);
  // The reach of the level's player's radar; 0 without one.
  float RadarRadius() const;
  // The effects appear at the player shortly after; the routine is this component's, so it
  // outlives the card that was taken.
  void AddBoostEffect(const std::vector<SpecificParticleScaleEffect>& particles);

  // The index a weighted redraw picks for r in [0, total weight]: the template whose weights up to
  // and including it first reach r, counted from the first. An r of 0 picks the first.
  static int WeightedIndex(const std::vector<Platform::Ref<BonusItem>>& templates, float r);
  // The first of the first two offers that is an Overseer, Plant or Speed card goes last.
  static void Reorder(std::vector<BonusItem*>& offers);

  // The level's model, handed over by the loading and play states.
  std::shared_ptr<Game::GameModel> player;
  // In percent; grows for the rest of the run and is not stored with the model.
  float speedBonusPercent = 0;
  Platform::Ref<Platform::Transform> chooseFilled;
  Platform::Ref<BonusItem> health;
  Platform::Ref<BonusItem> money;
  Platform::Ref<BonusItem> speed;
  Platform::Ref<BonusItem> plant;
  Platform::Ref<BonusItem> overseer;
  // The templates in draw order, filled when the component starts.
  std::vector<Platform::Ref<BonusItem>> bonusesToChooseList;
  // The templates of the latest offers, oldest first, at most three.
  std::vector<Platform::Ref<BonusItem>> lastUsedBonuses;
  // Stage numbers (LevelProgress + 1) that had their choice in this contract.
  std::vector<int> bonusWasOnLevels;

 protected:
  void OnCreate() override { instance = Platform::Ref<BonusCore>(this); }
  void OnStart() override;

 private:
  Game::GameModel& Model() const;
  bool Excluded(const BonusItem& candidate) const;
  Platform::Routine Boost(std::vector<SpecificParticleScaleEffect> particles);
};

namespace Platform {
template <>
struct FieldTraits<BonusCore::SpecificParticleScaleEffect> : Game::UI::RecordTraits<BonusCore::SpecificParticleScaleEffect> {
};
}  // namespace Platform
