/*
 * Takes a bonus card from loaded content to applied reward. ContentFault vets the values that
 * Fields binds, SetParameter draws the amount and writes the label, and a press runs SetBonus
 * through the listener added in OnStart. SetBonus passes the stored amount to BonusCore and closes
 * the choice through GameHud, so SetParameter has to run before the press or a fresh card carries
 * an amount of 0.
 */
#include "ui/BonusItem.h"

#include "core/Sounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Assert.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "ui/GameHud.h"

void BonusItem::Fields(Platform::FieldList<BonusItem>& f) {
  f("minMaxParameter", &BonusItem::minMaxParameter)("percentText", &BonusItem::percentText);
  f("myEffects", &BonusItem::myEffects)("bonusType", &BonusItem::bonusType)("chanceWeight", &BonusItem::chanceWeight);
}

const char* BonusItem::KindName(Bonus kind) {
  switch (kind) {
    case Bonus::Health: return "Health";
    case Bonus::Speed: return "Speed";
    case Bonus::Money: return "Money";
    case Bonus::Plant: return "Plant";
    case Bonus::Overseer: return "Overseer";
  }
  return "unknown";
}

std::string BonusItem::ContentFault() const {
  const int kind = static_cast<int>(bonusType);
  // The number is checked as an int before KindName sees it, because a loaded value may match no
  // enumerator.
  if (kind < 0 || kind > static_cast<int>(Bonus::Overseer))
    return "bonusType " + std::to_string(kind) + " names no bonus (0 Health, 1 Speed, 2 Money, 3 Plant, 4 Overseer)";
  const std::string card = std::string("the ") + KindName(bonusType) + " card";
  // A weight of 0 or less could leave every redraw on an excluded card, and the draw would not end.
  if (!(chanceWeight > 0)) return card + " needs a positive chanceWeight, found " + std::to_string(chanceWeight);
  // GivePlantBonus takes no amount, so a Plant card may leave its range and label unset.
  if (bonusType == Bonus::Plant) return "";
  if (minMaxParameter.x > minMaxParameter.y)
    return card + "'s minMaxParameter [" + std::to_string(minMaxParameter.x) + ", " +
           std::to_string(minMaxParameter.y) + "] runs backwards";
  if (!percentText) return card + " needs a percentText label for its amount";
  if (bonusType == Bonus::Overseer && (myEffects.empty() || !myEffects.front().particle))
    return card + " needs an effect in myEffects: its first effect is sized to the widened radar";
  return "";
}

void BonusItem::OnStart() {
  if (auto* button = sceneObject().GetComponentInChildren<Platform::Button>())
    button->onClick().AddListener([this] {
      Platform::Audio::Play(Game::Core::Sounds::kTap, 0.7f);
      SetBonus();
    });
}

// With [5, 10] the draw gives 5 to 9, so a 7 reads "+7" on a Health card and "+7%" on a Speed
// card.
void BonusItem::SetParameter() {
  // x itself when the range is empty (x equal to y).
  parameter = Platform::Random::Range(minMaxParameter.x, minMaxParameter.y);
  std::string text = std::string("+").append(std::to_string(parameter));
  if (bonusType == Bonus::Speed) text += "%";
  if (bonusType == Bonus::Overseer) text += "% SIGHT";
  if (percentText) percentText->SetText(std::move(text));
}

void BonusItem::SetBonus() {
  QC_ASSERT(BonusCore::instance, "BonusItem::SetBonus: no BonusCore in the game scene to apply the card");
  BonusCore& core = *BonusCore::instance;
  switch (bonusType) {
    case Bonus::Health: core.GiveHealthBonus(parameter); break;
    case Bonus::Speed: core.GiveSpeedBonus(static_cast<float>(parameter)); break;
    case Bonus::Money: core.GiveMoneyBonus(parameter); break;
    case Bonus::Plant: core.GivePlantBonus(); break;
    case Bonus::Overseer:
      // The bonus goes first so that RadarRadius returns the widened reach; a radius of 6 gives a
      // scale of 3, set before the effects are handed over below.
      core.GiveOverseerBonus(static_cast<float>(parameter));
      // The effect spreads over the widened reach (loading makes sure the card has one).
      if (!myEffects.empty() && core.RadarRadius() > 0) myEffects.front().scale = core.RadarRadius() / 2;
      break;
  }
  if (!myEffects.empty()) core.AddBoostEffect(myEffects);
  // Closing comes last because it clears BonusCore's card list; nothing of this card is used
  // afterwards.
  if (Game::UI::GameHud::instance) Game::UI::GameHud::instance->BonusAndElements(false, 0);
}
