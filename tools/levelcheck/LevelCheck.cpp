#include "levelcheck/LevelCheck.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "enemy/EnemyView.h"
#include "enemy/RadarView.h"
#include "enemy/nodes/MoveToNode.h"
#include "enemy/nodes/Node.h"
#include "enemy/nodes/PathToNode.h"
#include "enemy/nodes/RotateToBasePointNode.h"
#include "flow/GameInstaller.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/base/Log.h"
#include "platform/content/BuildList.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Screen.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "player/PlayerView.h"
#include "ui/BonusCore.h"
#include "ui/BonusItem.h"
#include "units/LevelView.h"
#include "units/LiftView.h"

namespace Tools {

using Platform::Vector2;
using Platform::Vector3;

namespace {

// How far a placed unit may stand from the walkable floor: the mesh keeps the agents' radius off
// the walls, and a unit placed against a wall stands just outside it.
constexpr float kOnMesh = 0.5f;
// A waypoint counts as reached within 0.3 units in 3D.
constexpr float kWaypointHeight = 0.3f;

std::string PathOf(const Platform::SceneObject& object) {
  std::string path = object.name();
  for (Platform::Transform* up = object.transform().parent(); up; up = up->parent())
    path = up->sceneObject().name() + "/" + path;
  return path;
}

std::string Where(const Vector3& p) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  out << "(" << p.x + 0.0f << ", " << std::round(p.y * 100) / 100 + 0.0f << ", " << p.z + 0.0f << ")";
  return out.str();
}

// An engine with the game's services and components on a data folder of its own, as the app runs
// headless; the folder goes with it.
struct Probe {
  explicit Probe(const std::string& assets) {
    dataDir = std::filesystem::temp_directory_path() /
              ("quiet-contract-check-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dataDir);
    Platform::Screen::SetSize(1080, 1920);
    Platform::HeadlessRunner::Options options;
    options.assetsRoot = assets;
    options.dataDir = dataDir.string();
    runner = std::make_unique<Platform::HeadlessRunner>(options);
    Game::AddGameServices(runner->engine());
    runner->engine().AddSubsystem<Platform::LocalSocialSdk>(runner->engine());
    Game::RegisterGameComponents(runner->engine().registry());
  }
  ~Probe() {
    runner.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
  // Loads the scene of `index` and runs the one frame that builds it (its objects, the navigation
  // mesh and a physics step); nothing more of the game is played.
  Platform::Scene* Open(int index) {
    Platform::SceneManager::LoadScene(index, Platform::LoadSceneMode::Single);
    runner->Step(0.05f);
    Platform::Scene* scene = Platform::SceneManager::GetSceneByBuildIndex(index);
    return scene && scene->isLoaded() ? scene : nullptr;
  }

  static inline int counter = 0;
  std::filesystem::path dataDir;
  std::unique_ptr<Platform::HeadlessRunner> runner;
};

// The errors written while loading, as faults of `file`.
void AddLoadErrors(const Platform::LogCapture& capture, const std::string& file, std::vector<LevelFault>& faults) {
  for (std::string error : capture.Errors()) {
    // Loaders name the file themselves.
    const std::size_t named = error.find(file + ": ");
    if (named != std::string::npos && named + file.size() + 2 <= error.size() && error.find(' ') > named)
      error = error.substr(named + file.size() + 2);
    faults.push_back({file, "", error});
  }
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float length = ab.SqrMagnitude();
  float t = length > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length : 0;
  t = std::max(0.0f, std::min(1.0f, t));
  return Vector2::Distance(p, a + ab * t);
}

class LevelChecker {
 public:
  LevelChecker(const std::string& file, Platform::Scene& scene, Platform::Engine& engine,
               std::vector<LevelFault>& faults)
      : _file(file), _scene(scene), _engine(engine), _faults(faults) {}

  void Run() {
    Game::LevelView* level = nullptr;
    for (Game::LevelView* found : Platform::FindAll<Game::LevelView>())
      if (&found->sceneObject().scene() == &_scene) level = found;
    if (!level) return Fault("", "no LevelView: the game finds the level's player, guards and lift through it");
    auto* navigation = _engine.FindSubsystem<Platform::NavigationSystem>();
    _mesh = navigation ? navigation->MeshOf(_scene) : nullptr;
    // A level opened on its own asks to restart into the game scene, and the engine builds no mesh
    // for a scene it is about to unload: the check builds the one it reads.
    if (!_mesh && navigation && navigation->Build(_scene)) _mesh = navigation->MeshOf(_scene);
    if (!_mesh) return Fault("", "no navigation mesh was built (does settings.navigation name the agents' size?)");
    if (!level->Player) return Fault("", "no player: the level needs a PlayerView");

    Game::Player::PlayerView& player = *level->Player;
    // Where the file placed him: the frame that built the level may have pushed units already.
    _start = Placed(player);
    _playerRadius = 0.35f;
    if (auto* capsule = player.GetComponent<Platform::CapsuleCollider>()) _playerRadius = capsule->radius();
    Vector3 onMesh;
    if (!_mesh->SamplePosition(_start, kOnMesh, onMesh))
      return Fault(PathOf(player.sceneObject()), "the player's start " + Where(_start) + " is off the navigation mesh");
    _start = onMesh;

    for (const auto& ref : level->Enemies)
      if (ref) CheckGuard(*ref);
    CheckLift(level->Lift.Get());
  }

 private:
  static Vector3 Placed(const Game::AnimationUnitView& unit) {
    const Vector2 start = unit.StartPosition();
    return {start.x, unit.transform().position().y, start.y};
  }
  void Fault(const std::string& object, const std::string& fault) { _faults.push_back({_file, object, fault}); }

  // On the mesh and reachable from the player's start; `what` names the point in the fault.
  bool Walkable(const std::string& object, const std::string& what, const Vector3& point, bool checkHeight) {
    Vector3 onMesh;
    if (!_mesh->SamplePosition(point, kOnMesh, onMesh)) {
      Fault(object, what + " " + Where(point) + " is off the navigation mesh");
      return false;
    }
    if (checkHeight && std::fabs(onMesh.y - point.y) >= kWaypointHeight) {
      std::ostringstream height;
      height.setf(std::ios::fixed);
      height.precision(2);
      height << std::fabs(point.y - onMesh.y) << (point.y > onMesh.y ? " above" : " below");
      Fault(object, what + " " + Where(point) + " stands " + height.str() +
                        " the floor: a guard reaches a waypoint within 0.3 units");
      return false;
    }
    if (_mesh->PathLength(_start, onMesh) < 0) {
      Fault(object, what + " " + Where(point) + " cannot be reached from the player's start");
      return false;
    }
    return true;
  }

  void CheckGuard(Game::Enemy::EnemyView& guard) {
    const std::string object = PathOf(guard.sceneObject());
    Walkable(object, "the guard", Placed(guard), false);
    for (std::size_t i = 0; i < guard.nav.navPoints.size(); ++i)
      if (const auto& point = guard.nav.navPoints[i])
        Walkable(object, "waypoint " + PathOf(point->sceneObject()), point->position(), true);
    if (auto* animator = guard.GetComponent<Platform::Animator>()) CheckRoutine(object, *animator);
    CheckCone(object, guard);
  }

  // The routine on the guard's own animation controller: every state leaves, every node completes.
  void CheckRoutine(const std::string& object, const Platform::Animator& animator) {
    const auto& controller = animator.controller();
    if (!controller) return;
    for (const auto& layer : controller->layers()) {
      bool routine = false;
      for (const auto& state : layer.states)
        for (const auto& entry : state.behaviours)
          routine = routine || dynamic_cast<const Game::Enemy::Node*>(entry.prototype.get());
      if (!routine) continue;
      bool anyExit = false;
      for (const auto& transition : layer.anyState) anyExit = anyExit || transition.hasExitTime;
      for (const auto& state : layer.states) {
        const std::string where = controller->file() + " state \"" + state.name + "\"";
        bool leaves = anyExit;
        for (const auto& transition : state.transitions) leaves = leaves || transition.hasExitTime;
        if (!leaves)
          Fault(object, where + " never leaves: a routine moves on only by a transition with an exit time");
        for (const auto& entry : state.behaviours) {
          const Platform::StateBehaviour* node = entry.prototype.get();
          if (dynamic_cast<const Game::Enemy::PathToNode*>(node) ||
              dynamic_cast<const Game::Enemy::RotateToBasePointNode*>(node))
            Fault(object, where + " holds a node that never completes, so the routine stops there");
          if (auto* move = dynamic_cast<const Game::Enemy::MoveToNode*>(node))
            Walkable(object, where + "'s MoveToNode target", move->Position(), false);
        }
      }
    }
  }

  // The five seeing rays of the guard's cone as it starts, cut short by what they meet first.
  void CheckCone(const std::string& object, Game::Enemy::EnemyView& guard) {
    Game::RadarView* cone = guard.radar();
    if (!cone) return;
    // The cone as the guard stands and faces where the file put him: his agent may have moved and
    // turned him in the frame that built the level.
    const Platform::Quaternion now = Platform::Quaternion::Inverse(guard.transform().rotation());
    const Platform::Quaternion placed = Platform::Quaternion::Euler(0, guard.StartRotation(), 0);
    const Vector3 apex = Placed(guard) + placed * (now * (cone->transform().position() - guard.transform().position()));
    const Platform::Quaternion facing = placed * (now * cone->transform().rotation());
    const int mask = ~Platform::LayerMask::GetMask({"Player"});
    const Vector2 start(_start.x, _start.z);
    for (int k = Game::RadarView::kFirstSightRay; k <= Game::RadarView::kLastSightRay; ++k) {
      const float f = -1 + 0.25f * static_cast<float>(k - 1);
      Vector3 end = apex + facing * Vector3(cone->size().x * f, 0, cone->size().y);
      Platform::RaycastHit hit;
      if (Platform::Physics::LineCast(apex, end, hit, mask) && hit.collider && !hit.collider->isTrigger())
        end = hit.point;
      if (SegmentDistance(start, {apex.x, apex.z}, {end.x, end.z}) <= _playerRadius) {
        Fault(object, "the guard's cone covers the player's start " + Where(_start) + ": he is seen at once");
        return;
      }
    }
  }

  void CheckLift(const Game::LiftView* lift) {
    if (!lift) return Fault("", "no lift: LevelView.Lift is not set");
    const std::string object = PathOf(lift->sceneObject());
    const Vector3 at = lift->transform().position();
    Vector3 onMesh;
    if (!(lift->Radius > 0) || !_mesh->SamplePosition(at, lift->Radius, onMesh) ||
        Vector2::Distance({onMesh.x, onMesh.z}, {at.x, at.z}) > lift->Radius)
      return Fault(object, "no walkable floor lies within the lift's radius " + std::to_string(lift->Radius) +
                               " of " + Where(at));
    if (_mesh->PathLength(_start, onMesh) < 0)
      Fault(object, "the lift's radius cannot be reached from the player's start");
  }

  std::string _file;
  Platform::Scene& _scene;
  Platform::Engine& _engine;
  std::vector<LevelFault>& _faults;
  const Platform::NavMesh* _mesh = nullptr;
  Vector3 _start;
  float _playerRadius = 0.35f;
};

}  // namespace

std::string LevelFault::Text() const { return file + ": " + (object.empty() ? "" : object + ": ") + fault; }

std::vector<LevelFault> CheckBuild(const std::string& assetsRoot, int& levels) {
  std::vector<LevelFault> faults;
  levels = 0;
  std::vector<std::string> scenes;
  {
    Platform::LogCapture capture;
    Probe probe(assetsRoot);
    if (!probe.runner->engine().LoadBuildList()) {
      AddLoadErrors(capture, "build.json", faults);
      if (faults.empty()) faults.push_back({"build.json", "", "cannot be used"});
      return faults;
    }
    scenes = probe.runner->engine().buildList().scenes;
    if (scenes.empty()) return {{"build.json", "", "names no scenes: the game scene comes first, then the levels"}};
    capture.Clear();
    if (!probe.Open(0)) {
      AddLoadErrors(capture, scenes[0], faults);
      if (faults.empty()) faults.push_back({scenes[0], "", "the game scene does not load"});
    } else if (BonusCore* bonus = BonusCore::instance.Get()) {
      // The loader refuses broken cards; these say so again by name should a card come in unchecked.
      if (std::string fault = bonus->ContentFault(); !fault.empty())
        faults.push_back({scenes[0], PathOf(bonus->sceneObject()), fault});
      for (const auto* card : {&bonus->health, &bonus->money, &bonus->speed, &bonus->plant, &bonus->overseer})
        if (*card)
          if (std::string fault = (*card)->ContentFault(); !fault.empty())
            faults.push_back({scenes[0], PathOf((*card)->sceneObject()), fault});
    }
  }
  for (std::size_t index = 1; index < scenes.size(); ++index) {
    ++levels;
    Platform::LogCapture capture;
    Probe probe(assetsRoot);
    if (!probe.runner->engine().LoadBuildList()) continue;
    Platform::Scene* scene = probe.Open(static_cast<int>(index));
    const std::size_t before = faults.size();
    AddLoadErrors(capture, scenes[index], faults);
    if (!scene) {
      // The loader has said why, as a rule.
      if (faults.size() == before) faults.push_back({scenes[index], "", "the level does not load"});
      continue;
    }
    LevelChecker(scenes[index], *scene, probe.runner->engine(), faults).Run();
  }
  return faults;
}

}  // namespace Tools
