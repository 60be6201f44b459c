#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/Ref.h"

namespace Game {
class LevelView;
}
namespace Game::Enemy {
class EnemyView;
}

namespace Tools {

// What one level's play came to.
struct LevelResult {
  int level = 0;        // build index of the level played
  bool won = false;
  float seconds = 0;    // game time from the start control to the lift (or the death, or giving up)
  int kills = 0;
  int hits = 0;         // health points lost
  int cash = 0;         // cash collected during the level (not the bonus card's)
  int frames = 0;       // frames simulated for the level, menus included
  double framesPerSecond = 0;
  std::string note;     // why it was lost, empty when won
};

struct BotOptions {
  // Seconds ahead that a way must be clear of every cone.
  float horizon = 2.4f;
  // Longest watch of the guards at the start of a level before setting off.
  float watchSeconds = 24;
  // Game seconds after which the level counts as lost.
  float giveUpSeconds = 240;
  // Whether to hunt the guards (from behind) before making for the lift.
  bool hunt = true;
  // Writes each decision to stderr.
  bool trace = false;
};

// A play-tester that plays the game running in `runner` as a player does: through the scripted
// pointer only (taps on the menus, a floating stick dragged and released on the simulated clock).
// It plans from what the screen shows: the floor it can walk (the level's navigation mesh), every
// guard's vision cone (drawn even while the guard himself is hidden, so its apex and heading tell
// where he stands and looks), the walls and bodies that cut cones short, the lift, the cash in
// flight and the HUD. A strike is planned where its lunge leaves him for the blow, out of every
// other guard's seeing rays. Patrols and routines are predicted from the cones it has watched: a
// guard's next seconds are what followed the moment of his past that looks most like his last two
// seconds; one not yet seen to repeat is extrapolated from his last motion. The configuration's
// Speed, PlayerAttackRadius and PlayerAttackDuration and the strike's lunge are read as a player
// learns them; his own speed is measured as he walks.
class PlayBot {
 public:
  explicit PlayBot(Platform::HeadlessRunner& runner, BotOptions options = {});

  // Plays the next level from wherever the game is (loading, bonus choice, main menu) until it is
  // won, lost or given up; after a win it returns once the lift's doors close.
  LevelResult PlayLevel();

  // Taps the lose screen's retry control, once it shows.
  bool Retry();

 private:
  struct Pose {
    Platform::Vector2 at;      // cone apex on the floor
    Platform::Vector2 forward; // unit, along the floor
  };
  struct Sample {
    float time;
    Pose pose;
  };
  struct Guard {
    const Game::Enemy::EnemyView* view = nullptr;
    std::vector<Sample> history;
    // Index into history of the moment that matches "now", or -1.
    int phase = -1;
    bool alive = true;
    bool givenUp = false;
    float bestDistance = 1e9f;
    float lastProgress = 0;
    Pose now;
    Platform::Vector2 velocity;
    float turnRate = 0;  // degrees per second
    float halfWidth = 2.5f, length = 4.5f;
    Platform::Vector2 offset;  // guard's origin relative to the apex, along (forward, right)
  };
  struct Plan {
    std::vector<Platform::Vector2> route;
    float firstDanger = 1e9f;  // seconds ahead of the first danger, huge when none
    bool standStill = false;
  };

  void Step();
  void Tap(Platform::Vector2 at);
  bool WaitFor(float seconds, bool (PlayBot::*done)());
  bool LevelReady();
  bool PassMenus();

  void Observe();
  void FindPhases();
  Pose Predict(const Guard& guard, float ahead, float& spread) const;
  bool Seen(const Guard& guard, Platform::Vector2 at, float ahead) const;
  bool SeenAt(const Guard& guard, Platform::Vector2 at, float ahead) const;
  bool Danger(Platform::Vector2 at, float ahead, const Guard* ignore) const;
  bool SeenByRays(const Guard& guard, Platform::Vector2 at, float ahead) const;
  // Whether a guard whose round is not known yet could see `at` by turning.
  bool Unsure(const Guard& guard, Platform::Vector2 at, float ahead) const;
  float FirstDanger(const std::vector<Platform::Vector2>& route, float speed, float standAfter, const Guard* target,
                    float reach) const;
  std::vector<Platform::Vector2> Route(Platform::Vector2 from, Platform::Vector2 to) const;
  void Decide();
  void Steer();
  Platform::Vector2 PlayerAt() const;
  Platform::Vector2 GuardAt(const Guard& guard, const Pose& pose) const;
  Guard* ChooseTarget();

  Platform::HeadlessRunner& _runner;
  BotOptions _options;
  Platform::Vector2 _thumb{540, 700};
  float _stickPixels = 200;
  bool _held = false;

  std::vector<Guard> _guards;
  std::vector<Platform::Vector2> _route;
  std::vector<Platform::Vector2> _vias;
  bool _standing = true;
  Guard* _target = nullptr;
  float _nextDecision = 0;
  float _started = 0;
  float _watchUntil = 0;
  float _speed = 1;
  float _reach = 2.5f;
  float _strikeSeconds = 0.6f;
  float _lungeReach = 0.9f;
  float _playerRadius = 0.35f;
  int _wallMask = 0;
  int _sightMask = 0;  // what stops a guard's sight: walls and bodies
  Platform::Vector2 _lastAt;
  float _lastAtTime = -1;
  float _waitCashUntil = 0;
  std::array<float, 30> _paces{};
  std::size_t _paceCount = 0;
  Platform::Ref<Game::LevelView> _played;
  int _frames = 0;
};

}  // namespace Tools
