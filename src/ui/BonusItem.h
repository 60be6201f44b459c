#pragma once

#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "ui/BonusCore.h"

// One bonus card of the choice, and each card template: its kind, its weight in the draw, the
// range of its amount and the effects played at the player when it is taken.
class BonusItem : public Platform::Behaviour {
 public:
  enum class Bonus { Health = 0, Speed = 1, Money = 2, Plant = 3, Overseer = 4 };

  // Written [x, y] in files; x is included, y is not.
  struct IntRange {
    int x = 0;
    int y = 0;
  };

  static void Fields(Platform::FieldList<BonusItem>& f);
  // A weight that a redraw can reach, a range to draw from, a label for the amount, and the
  // effect whose size the Overseer card sets.
  std::string ContentFault() const;

  // Draws the amount and writes it on the card.
  void SetParameter();
  // Applies the card, plays its effects and closes the choice.
  void SetBonus();

  static const char* KindName(Bonus kind);

  IntRange minMaxParameter;
  Platform::Ref<Platform::Text> percentText;
  std::vector<BonusCore::SpecificParticleScaleEffect> myEffects;
  // Weights are relative; beyond this one card would drown the others in the float total.
  static constexpr float kMaxChanceWeight = 100;

  Bonus bonusType = Bonus::Health;
  float chanceWeight = 0;
  // Drawn for this card; not in files, so a fresh clone holds 0.
  int parameter = 0;

 protected:
  void OnStart() override;
};

namespace Platform {
template <>
struct FieldTraits<BonusItem::IntRange> {
  static bool Load(const Json& json, BonusItem::IntRange& out, FieldContext& context, const std::string& pointer) {
    if (!json.is_array() || json.size() != 2 || !json[0].is_number_integer() || !json[1].is_number_integer())
      return context.Fail(pointer, "expected [x, y] in whole numbers"), false;
    out = {json[0].get<int>(), json[1].get<int>()};
    return true;
  }
  static void Copy(const BonusItem::IntRange& from, BonusItem::IntRange& to, const CloneMap&) { to = from; }
};
}  // namespace Platform
