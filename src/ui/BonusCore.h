#pragma once

#include <memory>
#include <vector>

#include "flow/GameModel.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

// The bonus choice of the game scene, as far as the game's flow uses it: the model of the level
// being started, the stages that already had a choice in this contract, and the parent of the
// cards. Drawing and taking the cards is not part of it yet.
class BonusCore : public Platform::Behaviour {
 public:
  static void Fields(Platform::FieldList<BonusCore>& f) { f("chooseFilled", &BonusCore::chooseFilled); }

  // Set when the component is created, never cleared.
  static inline Platform::Ref<BonusCore> instance;

  // Notes that stage `onLevel` had its choice.
  void GenerateBonusList(int onLevel);
  // Destroys every card under `chooseFilled`.
  void ClearBonusList();
  void HealthToNormal();

  std::shared_ptr<Game::GameModel> player;
  Platform::Ref<Platform::Transform> chooseFilled;
  // Stage numbers (LevelProgress + 1).
  std::vector<int> bonusWasOnLevels;

 protected:
  void OnCreate() override { instance = Platform::Ref<BonusCore>(this); }
};
