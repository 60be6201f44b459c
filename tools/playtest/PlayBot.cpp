#include "playtest/PlayBot.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/pool/ComponentPoolFactory.h"
#include "enemy/EnemyView.h"
#include "enemy/RadarView.h"
#include "flow/GameStartBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "player/PlayerView.h"
#include "player/states/PlayerAttackState.h"
#include "ui/BonusCore.h"
#include "ui/BonusItem.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/GameModel.h"
#include "units/GameView.h"
#include "units/LevelView.h"
#include "units/config/GameConfig.h"

namespace Tools {

using Platform::Vector2;
using Platform::Vector3;

namespace {

constexpr float kSampleSeconds = 0.1f;
// The window of a guard's recent past that his earlier past is matched against.
constexpr int kMatchSamples = 20;
constexpr float kMatchDistance = 0.12f;
constexpr float kMatchDegrees = 6;
constexpr std::size_t kHistoryLimit = 600;
// Kept between the player's edge and a seeing ray.
constexpr float kSightMargin = 0.35f;
constexpr float kCornerReach = 0.35f;
constexpr float kRoundJitter = 0.1f;

Vector2 Floor(const Vector3& v) { return {v.x, v.z}; }
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
Vector2 Rotate(Vector2 v, float degrees) {
  const float r = degrees * Platform::Mathf::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

Game::UI::GameHud* Hud() { return Game::UI::GameHud::instance.Get(); }

bool Shown(const Platform::Ref<Platform::SceneObject>& object) { return object && object->activeInHierarchy(); }

Platform::SceneObject* HudPart(const std::string& path) {
  Game::UI::GameHud* hud = Hud();
  return hud ? hud->sceneObject().scene().Find(path) : nullptr;
}

Vector2 Centre(Platform::SceneObject& object) {
  auto* rect = object.GetComponent<Platform::RectTransform>();
  const Platform::Rect area = rect->ScreenRect();
  return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

Game::GameModel* Model() {
  Game::UI::GameHud* hud = Hud();
  return hud && hud->player ? hud->player.get() : nullptr;
}

bool LiftClosing() {
  Game::LevelView* level = Game::LevelView::instance.Get();
  if (!level || !level->Lift) return false;
  auto* animator = level->Lift->GetComponent<Platform::Animator>();
  return animator && animator->GetCurrentStateInfo(0).IsName("CloseDoorsAndClimb");
}

bool LoseShown() {
  Platform::SceneObject* lose = HudPart("HUD/Lose Screen");
  return lose && lose->activeInHierarchy();
}

// Which card a player who likes to live long takes first.
int Preference(BonusItem::Bonus kind) {
  using Bonus = BonusItem::Bonus;
  switch (kind) {
    case Bonus::Health: return 0;
    case Bonus::Overseer: return 1;
    case Bonus::Money: return 2;
    case Bonus::Speed: return 3;
    case Bonus::Plant: return 4;
  }
  return 5;
}

}  // namespace

PlayBot::PlayBot(Platform::HeadlessRunner& runner, BotOptions options) : _runner(runner), _options(options) {}

void PlayBot::Step() {
  _runner.Step();
  ++_frames;
}

void PlayBot::Tap(Vector2 at) {
  _runner.SetPointer(true, at);
  Step();
  _runner.SetPointer(false, at);
  Step();
  _held = false;
}

bool PlayBot::WaitFor(float seconds, bool (PlayBot::*done)()) {
  const float until = Platform::Time::time() + seconds;
  while (!(this->*done)()) {
    if (Platform::Time::time() > until) return false;
    Step();
  }
  return true;
}

bool PlayBot::LevelReady() {
  Game::UI::GameHud* hud = Hud();
  Platform::SceneObject* transition = HudPart("Transition");
  if (!hud || !Game::LevelView::instance || (transition && transition->activeInHierarchy())) return false;
  // The level just played stays until the next one replaces it.
  if (_played && _played.Get() == Game::LevelView::instance.Get()) return false;
  return Shown(hud->mainMenu) || Shown(hud->bonusMenu);
}

// The bonus choice, then the main menu's start control, tapped as a thumb does.
bool PlayBot::PassMenus() {
  if (!WaitFor(30, &PlayBot::LevelReady)) return false;
  const float until = Platform::Time::time() + 30;
  while (Platform::Time::time() < until) {
    Game::UI::GameHud* hud = Hud();
    if (Shown(hud->gameMenu)) return true;
    if (Shown(hud->bonusMenu) && BonusCore::instance && BonusCore::instance->chooseFilled) {
      Platform::SceneObject* best = nullptr;
      int bestRank = 99;
      for (Platform::Transform* child : BonusCore::instance->chooseFilled->children()) {
        Platform::SceneObject& card = child->sceneObject();
        auto* item = card.GetComponent<BonusItem>();
        if (card.destroying() || !item) continue;
        if (Preference(item->bonusType) < bestRank) bestRank = Preference(item->bonusType), best = &card;
      }
      if (best) {
        Tap(Centre(*best));
        continue;
      }
    } else if (Shown(hud->mainMenu)) {
      if (Platform::Transform* start = hud->mainMenu->transform().Find("Start")) {
        Tap(Centre(start->sceneObject()));
        continue;
      }
    }
    Step();
  }
  return false;
}

bool PlayBot::Retry() {
  // The lose screen shows within a second of the death.
  const float until = Platform::Time::time() + 5;
  while (!LoseShown() && Platform::Time::time() < until) Step();
  Platform::SceneObject* lose = HudPart("HUD/Lose Screen");
  if (!lose || !lose->activeInHierarchy()) return false;
  auto* button = lose->GetComponentInChildren<Platform::Button>();
  if (!button) return false;
  Tap(Centre(button->sceneObject()));
  return true;
}

Vector2 PlayBot::PlayerAt() const { return Game::LevelView::instance->Player->Position(); }

Vector2 PlayBot::GuardAt(const Guard& guard, const Pose& pose) const {
  const Vector2 right(pose.forward.y, -pose.forward.x);
  return pose.at + pose.forward * guard.offset.x + right * guard.offset.y;
}

void PlayBot::Observe() {
  const float now = Platform::Time::time();
  for (Guard& guard : _guards) {
    if (!guard.alive) continue;
    Game::LevelView* level = Game::LevelView::instance.Get();
    bool stillThere = false;
    for (const auto& ref : level->Enemies)
      if (ref.Get() == guard.view) stillThere = true;
    Game::RadarView* cone = stillThere ? guard.view->radar() : nullptr;
    // A killed guard's cone goes out with him.
    if (!cone || !cone->sceneObject().activeInHierarchy()) {
      guard.alive = false;
      continue;
    }
    Pose pose{Floor(cone->transform().position()), Floor(cone->transform().forward())};
    if (pose.forward.SqrMagnitude() < 1e-8f) pose.forward = {0, 1};
    pose.forward = pose.forward.Normalized();
    if (!guard.history.empty()) {
      const Sample& last = guard.history.back();
      const float dt = std::max(now - last.time, 1e-4f);
      guard.velocity = (pose.at - last.pose.at) / dt;
      const float turn = std::atan2(Cross(pose.forward, last.pose.forward), Dot(pose.forward, last.pose.forward));
      guard.turnRate = turn * Platform::Mathf::kRad2Deg / dt;
    }
    guard.now = pose;
    guard.history.push_back({now, pose});
    if (guard.history.size() > kHistoryLimit) guard.history.erase(guard.history.begin());
  }
}

// For each guard, the latest moment of his past whose two seconds before look like his last two
// seconds, far enough back that what followed it covers the horizon.
void PlayBot::FindPhases() {
  const int ahead = static_cast<int>(std::ceil(_options.horizon / kSampleSeconds)) + 1;
  const float cosLimit = std::cos(kMatchDegrees * Platform::Mathf::kDeg2Rad);
  for (Guard& guard : _guards) {
    guard.phase = -1;
    if (!guard.alive) continue;
    const int count = static_cast<int>(guard.history.size());
    const int nowIndex = count - 1;
    for (int j = nowIndex - ahead; j >= kMatchSamples - 1; --j) {
      bool match = true;
      for (int k = 0; k < kMatchSamples && match; ++k) {
        const Pose& then = guard.history[static_cast<std::size_t>(j - k)].pose;
        const Pose& recent = guard.history[static_cast<std::size_t>(nowIndex - k)].pose;
        match = (then.at - recent.at).SqrMagnitude() < kMatchDistance * kMatchDistance &&
                Dot(then.forward, recent.forward) > cosLimit;
      }
      if (match) {
        guard.phase = j;
        break;
      }
    }
  }
}

PlayBot::Pose PlayBot::Predict(const Guard& guard, float ahead, float& spread) const {
  spread = 0;
  if (ahead <= 0) return guard.now;
  if (guard.phase >= 0) {
    const auto index = static_cast<std::size_t>(guard.phase + static_cast<int>(std::lround(ahead / kSampleSeconds)));
    if (index < guard.history.size()) {
      spread = 0.1f;
      return guard.history[index].pose;
    }
  }
  // Not seen to repeat: carry his last motion on, and widen what he may see as the guess ages.
  Pose pose = guard.now;
  pose.at = pose.at + guard.velocity * ahead;
  const float turn = Platform::Mathf::Clamp(guard.turnRate * ahead, -120.0f, 120.0f);
  pose.forward = Rotate(pose.forward, turn).Normalized();
  spread = 0.2f + 0.25f * ahead;
  return pose;
}

bool PlayBot::Seen(const Guard& guard, Vector2 at, float ahead) const {
  // A round seen to repeat still comes round a little early or late (a turn at the end of a
  // patrol sweeps far at the cone's tip): he is looked for a moment either side as well.
  if (guard.phase >= 0 && ahead > 0)
    for (float jitter : {-kRoundJitter, kRoundJitter})
      if (SeenAt(guard, at, std::max(0.0f, ahead + jitter))) return true;
  return SeenAt(guard, at, ahead);
}

bool PlayBot::SeenAt(const Guard& guard, Vector2 at, float ahead) const {
  float spread = 0;
  const Pose pose = Predict(guard, ahead, spread);
  const Vector2 toward = at - pose.at;
  const float along = Dot(toward, pose.forward);
  const float side = std::fabs(Cross(pose.forward, toward));
  const float edge = _playerRadius + kSightMargin + spread;
  // The five seeing rays fan out to half the far edge's half width.
  const float slope = 0.5f * guard.halfWidth / guard.length;
  // A guessed heading may be off by some degrees: the fan widens with them.
  const float guessSlope = guard.phase >= 0 ? 0.0f : std::tan(std::min(0.6f, 0.18f + 0.12f * ahead));
  if (along < -edge) return false;
  if (along > guard.length + edge) return false;
  if (side > std::max(along, 0.0f) * (slope + guessSlope) + edge) return false;
  // Walls and other guards' bodies cut the cone short, as its drawn edge shows: seen only if one
  // of the lines to his middle or his sides is clear.
  const Vector3 from(pose.at.x, 0.08f, pose.at.y);
  const Vector2 across = Vector2(pose.forward.y, -pose.forward.x) * _playerRadius;
  for (const Vector2& point : {at, at + across, at - across})
    if (!Platform::Physics::LineCast(from, Vector3(point.x, 0.08f, point.y), _sightMask)) return true;
  return false;
}

// Through the strike he stands where the lunge left him: seen if one of the guard's seeing rays, as
// his cone draws them (cut short by walls and bodies), passes through him.
bool PlayBot::SeenByRays(const Guard& guard, Vector2 at, float ahead) const {
  float spread = 0;
  const Pose pose = Predict(guard, ahead, spread);
  const Vector2 right(pose.forward.y, -pose.forward.x);
  const float edge = _playerRadius + spread + 0.1f;
  const Vector3 from(pose.at.x, 0.08f, pose.at.y);
  for (float f : {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f}) {
    const Vector2 tip = pose.at + pose.forward * guard.length + right * (guard.halfWidth * f);
    const Vector2 ray = tip - pose.at;
    const float length = ray.Magnitude();
    const float along = Platform::Mathf::Clamp(Dot(at - pose.at, ray) / length, 0.0f, length);
    const Vector2 nearest = pose.at + ray * (along / length);
    if (Vector2::Distance(nearest, at) > edge) continue;
    if (!Platform::Physics::LineCast(from, Vector3(nearest.x, 0.08f, nearest.y), _sightMask)) return true;
  }
  return false;
}

bool PlayBot::Unsure(const Guard& guard, Vector2 at, float ahead) const {
  float spread = 0;
  const Pose pose = Predict(guard, ahead, spread);
  constexpr float kStep = 1.5f;
  if (Vector2::Distance(at, pose.at) > guard.length + _playerRadius + kSightMargin + spread + kStep) return false;
  const Vector3 from(pose.at.x, 0.08f, pose.at.y);
  return !Platform::Physics::LineCast(from, Vector3(at.x, 0.08f, at.y), _wallMask);
}

bool PlayBot::Danger(Vector2 at, float ahead, const Guard* ignore) const {
  for (const Guard& guard : _guards)
    if (guard.alive && &guard != ignore && Seen(guard, at, ahead)) return true;
  return false;
}

float PlayBot::FirstDanger(const std::vector<Vector2>& route, float speed, float standAfter, const Guard* target,
                           float reach) const {
  Vector2 at = PlayerAt();
  std::size_t next = 0;
  float strikeEnds = -1;
  float arrived = route.empty() ? 0.0f : -1.0f;
  // Past the horizon the guess of where guards look is held at its last value: a way that crosses
  // a cone later is still a bad way, but no guess is made of what guards do that far ahead.
  constexpr float kLongest = 20;
  for (float t = 0; t <= kLongest; t += kSampleSeconds) {
    if (t > 0 && strikeEnds < 0) {
      // Walk one sample's distance along the route.
      float left = speed * kSampleSeconds;
      while (left > 0 && next < route.size()) {
        const Vector2 leg = route[next] - at;
        const float length = leg.Magnitude();
        if (length <= left) {
          at = route[next];
          left -= length;
          ++next;
        } else {
          at = at + leg * (left / length);
          left = 0;
        }
      }
      if (next >= route.size() && arrived < 0) arrived = t;
    }
    const float ahead = std::min(t, _options.horizon);
    if (target && strikeEnds < 0) {
      float spread = 0;
      const Pose pose = Predict(*target, ahead, spread);
      const Vector2 victim = GuardAt(*target, pose);
      const float distance = Vector2::Distance(at, victim);
      if (distance <= reach) {
        // Where the strike starts is passed through on the way in; then he lunges to his victim
        // and stands there until the blow lands.
        if (Danger(at, ahead, target)) return t;
        strikeEnds = t + _strikeSeconds + 0.2f;
        if (distance > _lungeReach) at = victim + (at - victim) * (_lungeReach / distance);
      }
    }
    const bool struck = strikeEnds >= 0;
    if (!struck && Danger(at, ahead, nullptr)) return t;
    if (struck)
      for (const Guard& guard : _guards)
        if (guard.alive && &guard != target && SeenByRays(guard, at, ahead)) return t;
    // Striking, he stands still for a while: a guard near him who has not been seen to repeat
    // himself might turn or step his way, so no strike within such a guard's reach of sight.
    if (struck)
      for (const Guard& guard : _guards)
        if (guard.alive && &guard != target && guard.phase < 0 && Unsure(guard, at, ahead)) return t;
    if (struck && t >= strikeEnds) return 1e9f;
    if (arrived >= 0 && t >= arrived + standAfter) return 1e9f;
  }
  return 1e9f;
}

std::vector<Vector2> PlayBot::Route(Vector2 from, Vector2 to) const {
  std::vector<Vector2> route;
  auto* navigation = _runner.engine().FindSubsystem<Platform::NavigationSystem>();
  const Platform::NavMesh* mesh =
      navigation ? navigation->MeshOf(Game::LevelView::instance->sceneObject().scene()) : nullptr;
  std::vector<Platform::Vector3> corners;
  if (!mesh || !mesh->PathCorners({from.x, 0, from.y}, {to.x, 0, to.y}, corners)) return route;
  for (std::size_t i = 1; i < corners.size(); ++i) route.push_back({corners[i].x, corners[i].z});
  if (route.empty()) route.push_back({corners.back().x, corners.back().z});
  return route;
}

PlayBot::Guard* PlayBot::ChooseTarget() {
  if (!_options.hunt) return nullptr;
  const float now = Platform::Time::time();
  const Vector2 at = PlayerAt();
  Guard* best = nullptr;
  float bestDistance = 1e9f;
  for (Guard& guard : _guards) {
    if (!guard.alive || guard.givenUp) continue;
    const float distance = Vector2::Distance(at, GuardAt(guard, guard.now));
    if (distance < guard.bestDistance - 0.3f) {
      guard.bestDistance = distance;
      guard.lastProgress = now;
    } else if (now - guard.lastProgress > 25) {
      // No way to come at him unseen: leave him be.
      guard.givenUp = true;
      continue;
    }
    if (distance < bestDistance) bestDistance = distance, best = &guard;
  }
  return best;
}

void PlayBot::Decide() {
  Observe();
  FindPhases();
  const float now = Platform::Time::time();
  const Vector2 at = PlayerAt();
  const float speed = _speed;

  std::vector<Plan> plans;
  auto consider = [&](std::vector<Vector2> route, float standAfter, const Guard* target) {
    Plan plan;
    plan.standStill = route.empty();
    plan.firstDanger = FirstDanger(route, speed, standAfter, target, _reach - 0.3f);
    plan.route = std::move(route);
    plans.push_back(std::move(plan));
    return plans.back().firstDanger >= 1e8f;
  };

  // At the start he watches until every guard has been seen to repeat himself, or long enough.
  bool watching = now < _watchUntil;
  if (watching) {
    bool allKnown = true;
    for (const Guard& guard : _guards)
      if (guard.alive && guard.phase < 0) allKnown = false;
    if (allKnown && now - _started > 1) watching = false;
    if (!watching) _watchUntil = now;
  }

  Game::GameView* view = nullptr;
  if (auto* start = Platform::FindFirst<Game::GameStartBehaviour>(); start && start->Context())
    view = &start->Context()->Get<Game::GameView>();
  const bool cashInFlight = view && view->CashPool && view->CashPool->CountInstances() > 0;

  _target = watching ? nullptr : ChooseTarget();
  // Ways to a goal: straight along the mesh, else through one of the level's waypoints of its own
  // (a grid over the floor), shortest first, until one stays out of sight.
  auto wayTo = [&](const std::vector<Vector2>& goals, float standAfter, const Guard* target) {
    struct Way {
      float length;
      std::vector<Vector2> route;
    };
    std::vector<Way> ways;
    auto length = [&](const std::vector<Vector2>& route) {
      float sum = 0;
      Vector2 from = at;
      for (const Vector2& corner : route) sum += Vector2::Distance(from, corner), from = corner;
      return sum;
    };
    for (const Vector2& goal : goals) {
      std::vector<Vector2> route = Route(at, goal);
      if (route.empty()) continue;
      if (consider(route, standAfter, target)) return true;
      const float direct = length(route);
      for (const Vector2& via : _vias) {
        if (Vector2::Distance(at, via) < 0.5f || Danger(via, 0, nullptr)) continue;
        std::vector<Vector2> first = Route(at, via);
        if (first.empty()) continue;
        std::vector<Vector2> second = Route(via, goal);
        if (second.empty()) continue;
        const float total = length(first) + length(second) + Vector2::Distance(first.back(), via);
        if (total > direct * 3 + 6) continue;
        first.insert(first.end(), second.begin(), second.end());
        ways.push_back({total, std::move(first)});
      }
    }
    std::sort(ways.begin(), ways.end(), [](const Way& a, const Way& b) { return a.length < b.length; });
    int tried = 0;
    for (Way& way : ways) {
      if (++tried > 240) break;
      if (consider(std::move(way.route), standAfter, target)) return true;
    }
    return false;
  };

  bool chosen = false;
  if (watching) {
    chosen = consider({}, _options.horizon, nullptr);
  } else if (_target) {
    const Pose& pose = _target->now;
    const Vector2 guardAt = GuardAt(*_target, pose);
    // Points within reach round him, from behind to beside him, and last the guard himself.
    std::vector<Vector2> goals;
    for (float angle : {180.0f, 135.0f, -135.0f, 90.0f, -90.0f}) {
      const Vector2 point = guardAt + Rotate(pose.forward, angle) * (_reach * 0.6f);
      auto* navigation = _runner.engine().FindSubsystem<Platform::NavigationSystem>();
      const Platform::NavMesh* mesh =
          navigation ? navigation->MeshOf(Game::LevelView::instance->sceneObject().scene()) : nullptr;
      Vector3 onMesh;
      if (mesh && mesh->SamplePosition({point.x, 0, point.y}, 0.3f, onMesh)) goals.push_back(Floor(onMesh));
    }
    goals.push_back(guardAt);
    chosen = wayTo(goals, 0.5f, _target);
    if (!chosen) chosen = consider({}, _options.horizon, nullptr);
  } else if (cashInFlight && now < _waitCashUntil) {
    chosen = consider({}, _options.horizon, nullptr);
  } else {
    const Game::LiftView& lift = *Game::LevelView::instance->Lift;
    chosen = wayTo({lift.Position()}, 1.2f, nullptr);
    if (!chosen) chosen = consider({}, _options.horizon, nullptr);
  }
  if (!chosen) {
    // Nowhere safe on the way nor here: step aside to wherever stays out of sight longest.
    auto* navigation = _runner.engine().FindSubsystem<Platform::NavigationSystem>();
    const Platform::NavMesh* mesh =
        navigation ? navigation->MeshOf(Game::LevelView::instance->sceneObject().scene()) : nullptr;
    for (float radius : {1.5f, 3.0f, 4.5f}) {
      for (int i = 0; i < 12 && !chosen; ++i) {
        const float a = static_cast<float>(i) * 30 * Platform::Mathf::kDeg2Rad;
        Vector3 point(at.x + std::sin(a) * radius, 0, at.y + std::cos(a) * radius);
        Vector3 onMesh;
        if (!mesh || !mesh->SamplePosition(point, 0.5f, onMesh)) continue;
        std::vector<Vector2> route = Route(at, Floor(onMesh));
        if (!route.empty()) chosen = consider(std::move(route), _options.horizon, nullptr);
      }
      if (chosen) break;
    }
  }
  const Plan* pick = &plans.front();
  for (const Plan& plan : plans)
    if (plan.firstDanger >= 1e8f) {
      pick = &plan;
      break;
    } else if (plan.firstDanger > pick->firstDanger) {
      pick = &plan;
    }
  _route = pick->route;
  _standing = pick->standStill;
  if (_options.trace) {
    std::fprintf(stderr, "%7.2f at (%5.2f, %5.2f) %s target %d %s danger %.1f plans %zu", now, at.x, at.y,
                 watching ? "watching" : "", _target ? static_cast<int>(_target - _guards.data()) : -1,
                 _standing ? "stand" : "walk", pick->firstDanger > 1e8f ? -1.0f : pick->firstDanger, plans.size());
    for (const Guard& guard : _guards)
      std::fprintf(stderr, " | g%d %s phase %d (%5.2f, %5.2f)", static_cast<int>(&guard - _guards.data()),
                   guard.alive ? (guard.givenUp ? "skip" : "live") : "dead",
                   guard.phase < 0 ? -1 : static_cast<int>(guard.history.size()) - 1 - guard.phase, guard.now.at.x,
                   guard.now.at.y);
    std::fprintf(stderr, "\n");
    if (std::getenv("BOT_TRACE_PLANS"))
      for (const Plan& plan : plans) {
        std::fprintf(stderr, "    plan danger %.1f:", plan.firstDanger > 1e8f ? -1.0f : plan.firstDanger);
        for (const Vector2& corner : plan.route) std::fprintf(stderr, " (%.1f,%.1f)", corner.x, corner.y);
        std::fprintf(stderr, "\n");
      }
  }
}

void PlayBot::Steer() {
  if (_standing || _route.empty()) {
    if (_held) _runner.SetPointer(false, _thumb);
    _held = false;
    return;
  }
  if (!_held) {
    // The thumb lands: the stick's base appears under it, the knob still at its centre.
    _runner.SetPointer(true, _thumb);
    _held = true;
    return;
  }
  const Vector2 at = PlayerAt();
  while (_route.size() > 1 && Vector2::Distance(at, _route.front()) < kCornerReach) _route.erase(_route.begin());
  Vector2 toward = _route.front() - at;
  if (toward.Magnitude() < 0.05f) {
    _runner.SetPointer(false, _thumb);
    _held = false;
    return;
  }
  toward = toward.Normalized();
  // Up the screen is +Z, right is +X.
  _runner.SetPointer(true, _thumb + toward * _stickPixels);
}

LevelResult PlayBot::PlayLevel() {
  LevelResult result;
  const auto wallStart = std::chrono::steady_clock::now();
  _frames = 0;
  auto finish = [&](bool won, std::string note) {
    result.won = won;
    result.note = std::move(note);
    result.frames = _frames;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.framesPerSecond = wall > 0 ? _frames / wall : 0;
    return result;
  };
  if (!PassMenus()) {
    if (Game::LevelView::instance) {
      result.level = Game::LevelView::instance->sceneObject().scene().buildIndex();
      _played = Game::LevelView::instance;
    }
    return finish(false, LoseShown() ? "lost before the start control was tapped" : "the level did not open to play");
  }

  Game::LevelView& level = *Game::LevelView::instance;
  _played = Game::LevelView::instance;
  result.level = level.sceneObject().scene().buildIndex();
  Game::UI::GameHud& hud = *Hud();
  auto& context = *Platform::FindFirst<Game::GameStartBehaviour>()->Context();
  Game::GameManager& manager = context.Get<Game::GameManager>();
  Game::GameModel* model = Model();
  const int startHealth = model->Health;
  const int startCash = model->Cash;
  const int startEnemies = manager.EnemiesCount();
  int health = startHealth;

  auto& config = context.Get<Game::Config::GameConfig>();
  _reach = config.GetValue(Game::Config::GameParam::PlayerAttackRadius, 3);
  _strikeSeconds = config.GetValue(Game::Config::GameParam::PlayerAttackDuration, 1);
  // How close the strike's lunge takes him to his victim, as a player sees it on his first kill.
  _lungeReach = Game::Player::States::PlayerAttackState::kReach;
  _speed = config.GetValue(Game::Config::GameParam::Speed, 1);
  if (BonusCore::instance) _speed *= 1 + BonusCore::instance->speedBonusPercent / 100;
  if (auto* capsule = level.Player->GetComponent<Platform::CapsuleCollider>()) _playerRadius = capsule->radius();
  _wallMask = Platform::LayerMask::GetMask({"Wall"});
  _sightMask = Platform::LayerMask::GetMask({"Wall", "Enemy"});
  // Well past the knob's reach, whatever the canvas's scale: a full push.
  if (auto* stick = dynamic_cast<Game::Player::Joystick*>(hud.Joystick.Get()))
    _stickPixels = stick->maxRadius * 3;

  _guards.clear();
  for (const auto& ref : level.Enemies) {
    if (!ref || !ref->radar()) continue;
    Guard guard;
    guard.view = ref.Get();
    const Game::ConeSize& size = ref->radar()->size();
    guard.halfWidth = size.x;
    guard.length = size.y;
    // Where the guard stands relative to his cone's apex, in the cone's own frame.
    const Vector2 apex = Floor(ref->radar()->transform().position());
    Vector2 forward = Floor(ref->radar()->transform().forward()).Normalized();
    const Vector2 right(forward.y, -forward.x);
    const Vector2 back = ref->Position() - apex;
    guard.offset = {Dot(back, forward), Dot(back, right)};
    guard.lastProgress = Platform::Time::time();
    _guards.push_back(std::move(guard));
  }
  // Waypoints of the bot's own over the walkable floor, for ways round the cones.
  _vias.clear();
  if (auto* navigation = _runner.engine().FindSubsystem<Platform::NavigationSystem>())
    if (const Platform::NavMesh* mesh = navigation->MeshOf(level.sceneObject().scene())) {
      float low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f};
      const dtNavMesh& detour = mesh->detour();
      for (int i = 0; i < detour.getMaxTiles(); ++i) {
        const dtMeshTile* tile = detour.getTile(i);
        if (!tile || !tile->header) continue;
        low[0] = std::min(low[0], tile->header->bmin[0]), low[1] = std::min(low[1], tile->header->bmin[2]);
        high[0] = std::max(high[0], tile->header->bmax[0]), high[1] = std::max(high[1], tile->header->bmax[2]);
      }
      const Vector2 start = level.Player->Position();
      for (float x = low[0] + 0.75f; x <= high[0]; x += 1.5f)
        for (float z = low[1] + 0.75f; z <= high[1]; z += 1.5f) {
          Vector3 onMesh;
          if (!mesh->SamplePosition({x, 0, z}, 0.5f, onMesh)) continue;
          if (mesh->PathLength({start.x, 0, start.y}, onMesh) < 0) continue;
          _vias.push_back(Floor(onMesh));
        }
    }
  _started = Platform::Time::time();
  _watchUntil = _started + _options.watchSeconds;
  _nextDecision = _started;
  _route.clear();
  _standing = true;
  _held = false;
  _lastAtTime = -1;
  _paceCount = 0;
  _waitCashUntil = 0;
  int kills = 0;

  while (true) {
    const float now = Platform::Time::time();
    if (LiftClosing()) {
      result.seconds = now - _started;
      break;
    }
    if (manager.Player() && manager.Player()->IsDied()) {
      result.seconds = now - _started;
      result.kills = startEnemies - manager.EnemiesCount();
      result.hits = startHealth - model->Health;
      result.cash = model->Cash - startCash;
      _runner.SetPointer(false, _thumb);
      return finish(false, "killed");
    }
    if (now - _started > _options.giveUpSeconds) {
      result.seconds = now - _started;
      result.kills = startEnemies - manager.EnemiesCount();
      result.hits = startHealth - model->Health;
      result.cash = model->Cash - startCash;
      _runner.SetPointer(false, _thumb);
      return finish(false, "gave up");
    }
    if (model->Health < health) {
      health = model->Health;
      // Diagnostics only (the game's own verdict, not something the bot plans from): who saw him.
      if (_options.trace)
        for (const Guard& guard : _guards)
          if (guard.alive && guard.view->seePlayer())
            std::fprintf(stderr, "%7.2f hit: g%d sees him\n", now, static_cast<int>(&guard - _guards.data()));
    }
    const int killed = startEnemies - manager.EnemiesCount();
    if (killed > kills) {
      kills = killed;
      _waitCashUntil = now + 6;
    }
    // His own pace, measured as he walks: the fastest of his last steps at full stick, once there
    // are enough of them to trust over what the configuration says.
    const Vector2 at = PlayerAt();
    if (_lastAtTime >= 0 && now > _lastAtTime && _held && !_standing) {
      _paces[_paceCount++ % _paces.size()] = Vector2::Distance(at, _lastAt) / (now - _lastAtTime);
      if (_paceCount >= 10) {
        float fastest = 0;
        for (std::size_t i = 0; i < std::min<std::size_t>(_paceCount, _paces.size()); ++i)
          fastest = std::max(fastest, _paces[i]);
        if (fastest > 0.5f) _speed = fastest;
      }
    }
    _lastAt = at;
    _lastAtTime = now;
    if (now >= _nextDecision) {
      Decide();
      _nextDecision = now + kSampleSeconds - 1e-4f;
    }
    Steer();
    Step();
  }
  _runner.SetPointer(false, _thumb);
  result.kills = startEnemies - manager.EnemiesCount();
  result.hits = startHealth - health;
  result.cash = model->Cash - startCash;
  return finish(true, "");
}

}  // namespace Tools
