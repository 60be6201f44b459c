#pragma once

#include <array>
#include <string_view>

namespace Game::Core {

// The game's sounds, by the names of their files in assets/sounds (made by tools/make-sounds).
struct Sounds {
  static constexpr std::string_view kFootstep = "footstep";
  static constexpr std::string_view kStrike = "strike";
  static constexpr std::string_view kKill = "kill";
  static constexpr std::string_view kAlert = "alert";
  static constexpr std::string_view kShot = "shot";
  static constexpr std::string_view kHit = "hit";
  static constexpr std::string_view kCashLand = "cash_land";
  static constexpr std::string_view kCashCollect = "cash_collect";
  static constexpr std::string_view kLift = "lift";
  static constexpr std::string_view kWin = "win";
  static constexpr std::string_view kLose = "lose";
  static constexpr std::string_view kTap = "tap";
  static constexpr std::string_view kMusic = "music";

  static constexpr std::array<std::string_view, 13> kAll = {kFootstep, kStrike, kKill,  kAlert, kShot,
                                                            kHit,      kCashLand, kCashCollect, kLift,
                                                            kWin,      kLose,     kTap,  kMusic};
  // The music sits well under the game's own sounds.
  static constexpr float kMusicVolume = 0.35f;
};

}  // namespace Game::Core
