#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/RandomGenerator.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/storage/WallClock.h"
#include "platform/time/Clock.h"
#include "platform/time/TimeState.h"

namespace Platform {

class ComponentRegistry;
class PreferencesStore;
class AnalyticsQueue;
class AssetStore;
class RoutineScheduler;
class SceneObject;
class Subsystem;
struct BuildList;
struct PointerState;

enum class LoadSceneMode { Single, Additive };

// Completion of an asynchronous scene operation.
class AsyncOperation {
 public:
  bool isDone() const { return _done; }

 private:
  friend class Engine;
  bool _done = false;
};

struct EngineSettings {
  // Folder that holds build.json and the files it names.
  std::string assetsRoot = "assets";
  // The user data folder: preferences and the analytics queue live here. Empty means none, and
  // asking for either service is then a programming error.
  std::string dataDir;
  // Calendar time for names of files kept aside and for analytics events; nullptr means the
  // system's clock.
  std::unique_ptr<WallClock> wallClock;
  uint64_t seed = 1;
  // nullptr means the system's steady clock.
  std::unique_ptr<RealTimeSource> clock;
};

// One running game: clocks, scenes, the frame and its schedules. An engine makes itself current
// while it exists so that the static conveniences (Time, Random, Instantiate, Destroy...) reach it;
// one engine at a time.
class Engine {
 public:
  static constexpr double kMaxFrameSeconds = 1.0 / 3.0;
  static constexpr double kFixedStepSeconds = 0.02;
  // Beyond this many fixed steps in one frame the backlog is dropped: a slow device falls behind
  // in physics time instead of spiralling.
  static constexpr int kMaxFixedStepsPerFrame = 8;

  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Reads assets/build.json. Until then the engine has no build list and loads nothing by index.
  bool LoadBuildList();
  const BuildList& buildList() const;
  // The error of the first scene that could not be loaded (its file, place and fault), or empty.
  // A failed load is logged and leaves the scenes as they were; a tool run or the app's window
  // looks here to end or to say so, instead of waiting for a scene that never comes.
  const std::string& contentFault() const { return _contentFault; }

  // Runs one frame, its length read from the real-time source.
  void Step();

  TimeState& time() { return _time; }
  RandomGenerator& random() { return _random; }
  ComponentRegistry& registry() { return *_registry; }
  AssetStore& assets() { return *_assets; }
  RoutineScheduler& routines() { return *_routines; }
  PointerState& pointer() { return *_pointer; }
  const std::string& assetsRoot() const { return _settings.assetsRoot; }
  const std::string& dataDir() const { return _settings.dataDir; }
  // The preferences store and the analytics queue of the data folder, opened on first use.
  PreferencesStore& preferences();
  AnalyticsQueue& analytics();
  WallClock& wallClock() { return *_settings.wallClock; }

  // The system's millisecond tick count as a signed 32-bit value. By default it follows the
  // real-time source, so in tests it follows the simulated clock.
  int32_t TickCount() const;
  void SetTickCountSource(std::function<int32_t()> source) { _tickCountSource = std::move(source); }

  // Engine services that take part in the frame (physics, navigation, animation, rendering).
  template <class T, class... Args>
  T& AddSubsystem(Args&&... args) {
    auto subsystem = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *subsystem;
    AddSubsystem(std::move(subsystem));
    return added;
  }
  void AddSubsystem(std::unique_ptr<Subsystem> subsystem);
  template <class T>
  T* FindSubsystem() const {
    for (const auto& subsystem : _subsystems)
      if (auto* match = dynamic_cast<T*>(subsystem.get())) return match;
    return nullptr;
  }

  // Scenes: loaded level scenes in load order, the holder of objects kept across scenes first.
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return _scenes; }
  Scene& keptAcrossScenes() { return *_kept; }
  Scene* activeScene() const { return _activeScene; }
  void SetActiveScene(Scene& scene) { _activeScene = &scene; }
  // A scene that holds objects made in code when no scene file is loaded (tests, tools).
  Scene& CreateEmptyScene(std::string name);
  void RequestLoad(int buildIndex, LoadSceneMode mode);
  // Whether a request already made will unload `scene` (its own unload, or a single load, which
  // replaces every scene) at the start of the next frame.
  bool UnloadRequested(const Scene& scene) const;
  std::shared_ptr<AsyncOperation> RequestUnload(Scene& scene);

  // Object lifetime.
  void Destroy(Object& target, float delaySeconds = 0);
  // At once, with the destruction hooks if its scene is live. For the engine's loaders, which
  // discard what a refused file had built; game code uses Destroy.
  void DestroyImmediate(SceneObject& object) { DestroyObjectNow(object); }
  void ReleaseAfterFrame(std::shared_ptr<void> keepAlive) { _releases.push_back(std::move(keepAlive)); }
  void KeepAcrossScenes(SceneObject& object);

  // Every behaviour of a live scene, in scene order (rebuilt lazily after structural changes).
  const std::vector<Behaviour*>& BehavioursInOrder();
  void MarkOrderDirty() {
    _orderDirty = true;
    ++_changeVersion;
    ++_structureVersion;
  }
  // Counts the rebuilds of that list: a system that keeps what it picked out of it knows when to
  // pick again (call BehavioursInOrder first).
  uint64_t orderVersion() const { return _orderVersion; }
  // Counts the changes of what is in the live scenes and what is switched on: objects and
  // components made, destroyed, re-parented, activated, deactivated, enabled or disabled.
  uint64_t changeVersion() const { return _changeVersion; }
  // The same changes but for objects switched on or off: what is in the live scenes and how it
  // hangs together, and what is enabled. A system that keeps a list of objects whatever their
  // activity reads activeInHierarchy itself and need not list them again when one is toggled;
  // a subsystem that cares where the toggle was hears of it by OnActivationChanged.
  uint64_t structureVersion() const { return _structureVersion; }

  // Hooks for objects and behaviours; called by SceneObject and Behaviour.
  void NotifyBecameActive(SceneObject& object);
  void NotifyBecameInactive(SceneObject& object);
  void NotifyComponentAdded(SceneObject& object, Component& component);
  void NotifyEnabledChanged(Behaviour& behaviour);
  // After SetActive switched `object` and what is below it on or off in a live scene.
  void NotifyActivationChanged(SceneObject& object);

  // Calls OnVolumeEntered / OnVolumeExited on the running behaviours of `object` (for physics).
  void SendVolumeEntered(SceneObject& object, Collider& other);
  void SendVolumeExited(SceneObject& object, Collider& other);

  // Delayed calls (Behaviour::Invoke).
  void AddDelayedCall(Behaviour& target, Behaviour::Method method, float delaySeconds);
  bool HasDelayedCall(const Behaviour& target, Behaviour::Method method) const;
  void CancelDelayedCalls(const Behaviour& target, Behaviour::Method method, bool all);

  // Makes a built scene live and runs the creation hooks of its active objects in scene order.
  void GoLive(Scene& scene);
  // Runs the creation and enable hooks of an object and its descendants that are active (after
  // Instantiate has built and filled them with hooks held back).
  void ActivateSubtree(SceneObject& root);

  // While one exists, adding components and activating objects runs no hooks: a clone is filled
  // completely before any of its hooks see it.
  class HookSuppression {
   public:
    explicit HookSuppression(Engine& engine) : _engine(engine) { ++_engine._hooksSuppressed; }
    ~HookSuppression() { --_engine._hooksSuppressed; }
    HookSuppression(const HookSuppression&) = delete;
    HookSuppression& operator=(const HookSuppression&) = delete;

   private:
    Engine& _engine;
  };

 private:
  struct DelayedCall {
    Behaviour* target;
    Behaviour::Method method;
    double due;
    uint64_t order;
    bool cancelled;
  };
  struct DelayedDestroy {
    std::shared_ptr<Detail::Anchor> target;
    double due;
  };
  struct SceneRequest {
    bool load;
    int buildIndex;
    LoadSceneMode mode;
    Scene* scene;
    std::shared_ptr<AsyncOperation> operation;
  };

  template <class Call>
  void ForEachSubsystem(Call call);
  void AdvanceClocks();
  void ProcessSceneRequests();
  void LoadSceneNow(int buildIndex, LoadSceneMode mode);
  void UnloadSceneNow(Scene& scene);
  void RunFixedSteps();
  // Picks the passes' lists out of the order again when it was rebuilt or they went stale.
  void RefreshPasses();
  // Notes that `behaviour`'s hook was the base's, for it and every behaviour of its type.
  void LearnEmptyHook(Behaviour& behaviour, uint8_t hook);
  void RunStartAndFrame();
  void RunDelayedCalls();
  void RunLateFrame();
  void FlushDestructions();
  void DestroyNow(Object& target);
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void CallDestroyHooks(SceneObject& object);
  void CallDestroyHooks(Scene& scene);
  void ForgetBehaviour(Behaviour& behaviour);
  // OnCreate once, then OnEnable if it is on; and its counterpart, OnDisable if OnEnable ran.
  void Awaken(Behaviour& behaviour);
  void Quieten(Behaviour& behaviour);
  void CollectBehaviours(SceneObject& object);

  EngineSettings _settings;
  TimeState _time;
  RandomGenerator _random;
  std::unique_ptr<BuildList> _buildList;
  std::string _contentFault;
  std::unique_ptr<ComponentRegistry> _registry;
  std::unique_ptr<AssetStore> _assets;
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<PointerState> _pointer;
  std::unique_ptr<PreferencesStore> _preferences;
  std::unique_ptr<AnalyticsQueue> _analytics;
  std::function<int32_t()> _tickCountSource;
  std::vector<std::unique_ptr<Subsystem>> _subsystems;

  std::unique_ptr<Scene> _kept;
  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _activeScene = nullptr;
  std::vector<SceneRequest> _sceneRequests;
  std::vector<SceneRequest> _sceneRequestsRunning;

  std::vector<Behaviour*> _order;
  // What each pass visits, picked out of _order in its order: the behaviours not yet started, and
  // those whose frame or late-frame hook is not known to be the base's, which does nothing.
  std::vector<Behaviour*> _toStart;
  std::vector<Behaviour*> _frameOrder;
  std::vector<Behaviour*> _lateOrder;
  uint64_t _passesVersion = 0;
  bool _passesStale = true;
  // The hooks found to be the base's, by type: every behaviour of a type shares them, so one that
  // has never run yet (its object inactive) is left out as well.
  std::unordered_map<std::type_index, uint8_t> _emptyHooksByType;
  // The change count when the start pass last ran: until it moves, no behaviour can have become
  // ready to start.
  uint64_t _startPassVersion = ~uint64_t{0};
  bool _orderDirty = true;
  uint64_t _orderVersion = 0;
  uint64_t _changeVersion = 0;
  uint64_t _structureVersion = 0;

  std::vector<DelayedCall> _delayedCalls;
  uint64_t _delayedCallOrder = 0;
  std::vector<DelayedDestroy> _delayedDestroys;
  std::vector<std::shared_ptr<Detail::Anchor>> _pendingDestroys;
  std::vector<std::shared_ptr<Detail::Anchor>> _destroyingNow;
  std::vector<std::shared_ptr<void>> _releases;
  std::vector<std::shared_ptr<void>> _releasingNow;
  double _lastRealTime = 0;
  double _startRealTime = 0;
  int _hooksSuppressed = 0;
};

// Services that take part in the frame. Each hook runs at its step of Engine::Step.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // After a scene file's objects are built, before their creation hooks run.
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  virtual void OnFixedStep(float /*seconds*/) {}
  // After the fixed steps, before OnStart and OnFrame: this frame's pointer reaches the UI here.
  virtual void OnInput() {}
  virtual void OnAnimate(float /*seconds*/) {}
  virtual void OnNavigate(float /*seconds*/) {}
  virtual void OnRender() {}
  // `object` was switched on or off by SetActive (with what is below it), after its hooks ran.
  virtual void OnActivationChanged(SceneObject& /*object*/) {}
};

}  // namespace Platform
