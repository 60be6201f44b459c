/*
 * Numbers the tuning values and declares the lookups between a key and its name. The numbers are
 * indexes into the name table in GameParam.cpp, so they run from 0 without gaps, and a new key
 * needs its name at the same place there.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Game::Config {

// The keys of the tuning values; the names are the ones the "config" resource uses.
enum class GameParam : int32_t {
  Speed = 0,
  AngleLerpFactor = 1,
  PlayerAttackDuration = 2,
  PlayerAttackRadius = 3,
  MinCashForEnemy = 4,
  MaxCashForEnemy = 5,
  ScatterCashRadius = 6,
  ScatterCashFlyTime = 7,
  ScatterCashRotateSpeed = 8,
  CashColliderRadius = 9,
  ScatterCashHeight = 10,
  ScatterCashCollectTime = 11,
  CashCollectRadius = 12,
  CashHintShowDuration = 13,
  CashHudScaleDuration = 14,
  CashHudScaleStrength = 15,
  UnitRotateSpeed = 16,
  EnemySpeed = 17,
  PlayerHealth = 18,
  LoadGameDuration = 19,
  BulletSpeed = 20,
  DelayBeforeGameTransition = 21,
  MinScatterAngle = 22,
  MaxScatterAngle = 23,
};

// Empty for a value outside the table.
std::string_view GameParamName(GameParam param);
// Matches the exact spelling, case included; nullopt when no key has the name.
std::optional<GameParam> GameParamByName(std::string_view name);

}  // namespace Game::Config
