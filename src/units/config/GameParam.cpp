/*
 * Converts between tuning keys and their names through one table indexed by the key's number.
 */
#include "units/config/GameParam.h"

#include <array>

namespace Game::Config {

namespace {
// The order must match GameParam: entry 4, "MinCashForEnemy", names the key numbered 4. The
// compiler does not notice swapped names, and a name left out would leave an empty entry at the
// end.
constexpr std::array<std::string_view, 24> kNames = {
    "Speed",
    "AngleLerpFactor",
    "PlayerAttackDuration",
    "PlayerAttackRadius",
    "MinCashForEnemy",
    "MaxCashForEnemy",
    "ScatterCashRadius",
    "ScatterCashFlyTime",
    "ScatterCashRotateSpeed",
    "CashColliderRadius",
    "ScatterCashHeight",
    "ScatterCashCollectTime",
    "CashCollectRadius",
    "CashHintShowDuration",
    "CashHudScaleDuration",
    "CashHudScaleStrength",
    "UnitRotateSpeed",
    "EnemySpeed",
    "PlayerHealth",
    "LoadGameDuration",
    "BulletSpeed",
    "DelayBeforeGameTransition",
    "MinScatterAngle",
    "MaxScatterAngle",
};
}  // namespace

std::string_view GameParamName(GameParam param) {
  // A negative value becomes a huge index and fails the range test too.
  auto index = static_cast<std::size_t>(param);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<GameParam> GameParamByName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<GameParam>(i);
  return std::nullopt;
}

}  // namespace Game::Config
