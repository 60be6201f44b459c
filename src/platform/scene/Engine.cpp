/*
 * Drives the game one frame at a time: Step moves the clocks, carries out queued scene requests,
 * then runs fixed steps, behaviours, delayed calls, routines and subsystems in a fixed order.
 * Destroy, RequestLoad and RequestUnload only queue their work, which is done at its own point of
 * the frame, so a hook can ask for it while objects are still being visited. Behaviours are
 * visited through cached lists, rebuilt when version counters or dirty flags show a change.
 * Activation changes reach hooks through Awaken and Quieten, whose flags keep OnEnable and
 * OnDisable paired.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/analytics/AnalyticsQueue.h"
#include "platform/base/Log.h"
#include "platform/content/AssetStore.h"
#include "platform/content/BuildList.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonFile.h"
#include "platform/content/SceneLoader.h"
#include "platform/input/PointerState.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/WallClock.h"

namespace Platform {

namespace {
Engine* gCurrent = nullptr;
}  // namespace

Engine::Engine(EngineSettings settings)
    : _settings(std::move(settings)),
      _random(_settings.seed),
      _buildList(std::make_unique<BuildList>()),
      _registry(std::make_unique<ComponentRegistry>()),
      _routines(std::make_unique<RoutineScheduler>()),
      _pointer(std::make_unique<PointerState>()) {
  QC_ASSERT(gCurrent == nullptr, "Only one Engine may exist at a time: destroy the previous one first");
  // Set before the scene and asset store below are made, so that code they run can already use
  // Current().
  gCurrent = this;
  if (!_settings.clock) _settings.clock = std::make_unique<SteadyClock>();
  if (!_settings.wallClock) _settings.wallClock = std::make_unique<SystemWallClock>();
  // Taken here so that the first frame's delta is the time since construction, not the clock's raw
  // reading.
  _lastRealTime = _settings.clock->Now();
  _startRealTime = _lastRealTime;
  // This scene is not in `_scenes`, so a Single load, which empties that list, leaves its objects
  // alone.
  _kept = std::make_unique<Scene>(*this, Scene::Kind::KeptAcrossScenes, "KeepAcrossScenes", -1);
  _kept->_loaded = true;
  _kept->_live = true;
  _assets = std::make_unique<AssetStore>(*this);
}

Engine::~Engine() {
  // Teardown runs the destruction hooks as a quit would, newest scene first.
  while (!_scenes.empty()) UnloadSceneNow(*_scenes.back());
  // The kept objects get their hooks while routines, delayed calls and stores still exist. The
  // subsystems go after the scenes, because unloading a scene calls them, and `gCurrent` is
  // cleared last so that destructors can still reach the engine.
  CallDestroyHooks(*_kept);
  _routines.reset();
  _delayedCalls.clear();
  _analytics.reset();
  _preferences.reset();
  _kept.reset();
  _assets.reset();
  _subsystems.clear();
  _releases.clear();
  gCurrent = nullptr;
}

Engine& Engine::Current() {
  QC_ASSERT(gCurrent != nullptr, "No engine exists. Create a Platform::Engine (or a HeadlessRunner) first.");
  return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

bool Engine::LoadBuildList() {
  std::string error;
  // A failed load leaves the earlier build list in place.
  auto list = BuildList::Load(_settings.assetsRoot, error);
  if (!list) {
    Log::Error(error);
    return false;
  }
  *_buildList = std::move(*list);
  return true;
}

const BuildList& Engine::buildList() const { return *_buildList; }

// Made on first use, so an engine without a data folder works as long as nobody asks for the
// store.
PreferencesStore& Engine::preferences() {
  QC_ASSERT(!_settings.dataDir.empty(), "No user data folder: set EngineSettings::dataDir (the app's --data-dir)");
  if (!_preferences) _preferences = std::make_unique<PreferencesStore>(_settings.dataDir, *_settings.wallClock);
  return *_preferences;
}

AnalyticsQueue& Engine::analytics() {
  QC_ASSERT(!_settings.dataDir.empty(), "No user data folder: set EngineSettings::dataDir (the app's --data-dir)");
  if (!_analytics) _analytics = std::make_unique<AnalyticsQueue>(_settings.dataDir, *_settings.wallClock);
  return *_analytics;
}

int32_t Engine::TickCount() const {
  if (_tickCountSource) return _tickCountSource();
  auto milliseconds = static_cast<int64_t>(std::floor(_settings.clock->Now() * 1000.0));
  // Going through unsigned types keeps the low 32 bits, so the count wraps instead of overflowing:
  // after about 24.9 days 2147483647 is followed by -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(milliseconds)));
}

void Engine::AddSubsystem(std::unique_ptr<Subsystem> subsystem) { _subsystems.push_back(std::move(subsystem)); }

template <class Call>
void Engine::ForEachSubsystem(Call call) {
  // By index: a hook may create a subsystem on first use (a tween started from a volume hook),
  // which joins from the next hook on.
  for (std::size_t i = 0, count = _subsystems.size(); i < count; ++i) call(*_subsystems[i]);
}

// The order matters: scenes change before any hook of the frame runs, delayed calls and routines
// see what OnFrame did, and late frames see the result of animation. Destructions come after the
// last behaviour hook and before rendering, so destroyed objects are not drawn.
void Engine::Step() {
  AdvanceClocks();
  ProcessSceneRequests();
  RunFixedSteps();
  ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnInput(); });
  RunStartAndFrame();
  RunDelayedCalls();
  _routines->ResumeFrame();
  ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnAnimate(_time.deltaTime); });
  ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnNavigate(_time.deltaTime); });
  RunLateFrame();
  FlushDestructions();
  ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnRender(); });
}

void Engine::AdvanceClocks() {
  double now = _settings.clock->Now();
  // A clock that steps back counts as no time passed.
  double real = std::max(0.0, now - _lastRealTime);
  _lastRealTime = now;
  _time.unscaledDeltaTime = static_cast<float>(real);
  _time.unscaledTime += real;
  _time.realtimeSinceStartup = now - _startRealTime;
  // Only game time is capped, so a long stall does not make the game leap, while the unscaled
  // times keep the full length. At a time scale of 0.5, a frame of 0.016 s adds 0.008 s.
  double scaled = std::min(real, kMaxFrameSeconds) * static_cast<double>(_time.timeScale);
  _time.deltaTime = static_cast<float>(scaled);
  _time.time += scaled;
  _time.frameCount += 1;
}

void Engine::RunFixedSteps() {
  int steps = 0;
  // The small tolerance keeps rounding in the sums from pushing a step that is exactly due into
  // the next frame. Time short of a whole step stays for later: with a step of 0.02, fixed time
  // 1.00 and game time 1.05, two steps run and 0.01 is left.
  while (_time.fixedTime + kFixedStepSeconds <= _time.time + 1e-9) {
    if (steps == kMaxFixedStepsPerFrame) {
      // Gives up the remaining backlog, since otherwise slow steps would cause ever more steps in
      // the frames that follow.
      _time.fixedTime = _time.time;
      break;
    }
    ++steps;
    _time.fixedTime += kFixedStepSeconds;
    _time.inFixedStep = true;
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnFixedStep(static_cast<float>(kFixedStepSeconds)); });
    // Counted before routines resume, because a fixed-step wait is due only when the count has
    // passed the one it noted.
    _time.fixedStepCount += 1;
    _routines->ResumeFixedStep();
    _time.inFixedStep = false;
  }
}

// Kept objects come first, then live scenes in the order of `_scenes`; within an object its own
// components precede those of its children. The list is reused until something marks the order
// dirty.
const std::vector<Behaviour*>& Engine::BehavioursInOrder() {
  if (_orderDirty) {
    _orderDirty = false;
    ++_orderVersion;
    _order.clear();
    for (SceneObject* root : _kept->rootObjects()) CollectBehaviours(*root);
    for (const auto& scene : _scenes)
      if (scene->live())
        for (SceneObject* root : scene->rootObjects()) CollectBehaviours(*root);
  }
  return _order;
}

void Engine::CollectBehaviours(SceneObject& object) {
  for (const auto& component : object.components())
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) _order.push_back(behaviour);
  for (Transform* child : object.transform().children()) CollectBehaviours(child->sceneObject());
}

namespace {
// Leaves out `started`, because the start pass uses this test to decide whether OnStart may run.
bool Runs(const Behaviour& behaviour) {
  return behaviour.enabled() && behaviour.created() && behaviour.sceneObject().activeInHierarchy();
}
}  // namespace

void Engine::RefreshPasses() {
  BehavioursInOrder();
  // Two things call for a rebuild: a new order, or a behaviour that has started or shown an empty
  // hook since the last one.
  if (!_passesStale && _passesVersion == _orderVersion) return;
  _passesStale = false;
  _passesVersion = _orderVersion;
  _toStart.clear();
  _frameOrder.clear();
  _lateOrder.clear();
  constexpr uint8_t kBoth = Behaviour::kEmptyFrame | Behaviour::kEmptyLateFrame;
  for (Behaviour* behaviour : _order) {
    // What one instance showed about its type spares the others the call. The search is skipped
    // once both bits are set, as nothing more can be learned.
    if ((behaviour->_emptyHooks & kBoth) != kBoth) {
      auto known = _emptyHooksByType.find(typeid(*behaviour));
      if (known != _emptyHooksByType.end()) behaviour->_emptyHooks |= known->second;
    }
    if (!behaviour->_started) _toStart.push_back(behaviour);
    if (!(behaviour->_emptyHooks & Behaviour::kEmptyFrame)) _frameOrder.push_back(behaviour);
    if (!(behaviour->_emptyHooks & Behaviour::kEmptyLateFrame)) _lateOrder.push_back(behaviour);
  }
}

void Engine::LearnEmptyHook(Behaviour& behaviour, uint8_t hook) {
  // Keyed by the dynamic type, so a derived class that overrides the hook is not judged by its
  // base.
  _emptyHooksByType[typeid(behaviour)] |= hook;
  _passesStale = true;
}

void Engine::RunStartAndFrame() {
  RefreshPasses();
  // Index loops over lists that hooks never change: behaviours the hooks add join the order, and
  // these lists, from the next pass on.
  if (_startPassVersion != _changeVersion) {
    // Noted before the hooks run, so a change made by an OnStart leaves the versions different and
    // the pass runs again next frame.
    _startPassVersion = _changeVersion;
    for (std::size_t i = 0, count = _toStart.size(); i < count; ++i) {
      Behaviour& behaviour = *_toStart[i];
      if (!behaviour._started && Runs(behaviour)) {
        // Set before the call so that OnStart cannot run twice; the stale mark drops the behaviour
        // from `_toStart` at the next refresh.
        behaviour._started = true;
        _passesStale = true;
        behaviour.OnStart();
      }
    }
  }
  // A behaviour started just above gets its first OnFrame in the same frame. The conditions are
  // tested again for each one, since an earlier hook may have switched it off.
  for (std::size_t i = 0, count = _frameOrder.size(); i < count; ++i) {
    Behaviour& behaviour = *_frameOrder[i];
    if (behaviour._started && Runs(behaviour)) {
      behaviour.OnFrame();
      if (behaviour._emptyHooks & Behaviour::kEmptyFrame) LearnEmptyHook(behaviour, Behaviour::kEmptyFrame);
    }
  }
}

void Engine::RunLateFrame() {
  // Refreshed again because OnFrame, delayed calls or routines may have changed the order. A
  // behaviour added there still waits, as it has not started.
  RefreshPasses();
  for (std::size_t i = 0, count = _lateOrder.size(); i < count; ++i) {
    Behaviour& behaviour = *_lateOrder[i];
    if (behaviour._started && Runs(behaviour)) {
      behaviour.OnLateFrame();
      if (behaviour._emptyHooks & Behaviour::kEmptyLateFrame) LearnEmptyHook(behaviour, Behaviour::kEmptyLateFrame);
    }
  }
}

void Engine::AddDelayedCall(Behaviour& target, Behaviour::Method method, float delaySeconds) {
  // A negative delay counts as 0. The running number settles ties between calls due at the same
  // time.
  _delayedCalls.push_back({&target, method, _time.time + std::max(0.0f, delaySeconds), _delayedCallOrder++, false});
}

bool Engine::HasDelayedCall(const Behaviour& target, Behaviour::Method method) const {
  return std::any_of(_delayedCalls.begin(), _delayedCalls.end(), [&](const DelayedCall& call) {
    return !call.cancelled && call.target == &target && call.method == method;
  });
}

void Engine::CancelDelayedCalls(const Behaviour& target, Behaviour::Method method, bool all) {
  // Only marks the calls; RunDelayedCalls removes them in its final sweep.
  for (DelayedCall& call : _delayedCalls)
    if (call.target == &target && (all || call.method == method)) call.cancelled = true;
}

void Engine::RunDelayedCalls() {
  // Calls made while this runs wait for a later frame, even with no delay.
  uint64_t limit = _delayedCallOrder;
  // Searches afresh after each call, because the method may have added calls, which can move the
  // entries, or cancelled some. The earliest due goes first: a call due at 0.9 with order 7 runs
  // before one due at 1.0 with order 5.
  for (;;) {
    DelayedCall* next = nullptr;
    for (DelayedCall& call : _delayedCalls) {
      if (call.cancelled || call.order >= limit || call.due > _time.time) continue;
      if (!next || call.due < next->due || (call.due == next->due && call.order < next->order)) next = &call;
    }
    if (!next) break;
    // Marked and copied before the call, so the method finds itself no longer pending and may
    // schedule itself again.
    next->cancelled = true;
    Behaviour* target = next->target;
    Behaviour::Method method = next->method;
    (target->*method)();
  }
  _delayedCalls.erase(std::remove_if(_delayedCalls.begin(), _delayedCalls.end(),
                                     [](const DelayedCall& call) { return call.cancelled; }),
                      _delayedCalls.end());
}

// Lifetime -------------------------------------------------------------------------------------

void Engine::Destroy(Object& target, float delaySeconds) {
  QC_ASSERT(dynamic_cast<Transform*>(&target) == nullptr,
            "Destroy(Transform): destroy the transform's scene object instead");
  // Held through the anchor rather than a pointer, since the target may be destroyed by other
  // means before the delay ends.
  if (delaySeconds > 0) {
    _delayedDestroys.push_back({target.Anchor(), _time.time + delaySeconds});
    return;
  }
  if (auto* object = dynamic_cast<SceneObject*>(&target)) {
    // A scene object is queued once only, however often it is destroyed in a frame.
    if (object->_destroying) return;
    object->_destroying = true;
  }
  _pendingDestroys.push_back(target.Anchor());
}

void Engine::FlushDestructions() {
  // Due entries go through Destroy into the pending list and are carried out in this same flush.
  for (auto& delayed : _delayedDestroys) {
    if (delayed.target->target && delayed.due <= _time.time) {
      Destroy(*delayed.target->target);
      delayed.target.reset();
    }
  }
  _delayedDestroys.erase(std::remove_if(_delayedDestroys.begin(), _delayedDestroys.end(),
                                        [](const DelayedDestroy& d) { return !d.target || !d.target->target; }),
                         _delayedDestroys.end());
  // Destruction hooks may destroy more; keep going until nothing is left.
  while (!_pendingDestroys.empty()) {
    // The swap lets hooks queue more destructions without disturbing the list being walked; the
    // outer loop then picks those up.
    _destroyingNow.swap(_pendingDestroys);
    for (auto& anchor : _destroyingNow)
      if (anchor->target) DestroyNow(*anchor->target);
    _destroyingNow.clear();
  }
  // Swapped out first, so that anything queued while these are let go lands in the other list and
  // waits for the next flush.
  _releasingNow.swap(_releases);
  _releasingNow.clear();
}

void Engine::DestroyNow(Object& target) {
  if (auto* object = dynamic_cast<SceneObject*>(&target))
    DestroyObjectNow(*object);
  else if (auto* component = dynamic_cast<Component*>(&target))
    DestroyComponentNow(*component);
}

// Routines and delayed calls hold plain pointers to the behaviour, so both must be dropped before
// it is freed.
void Engine::ForgetBehaviour(Behaviour& behaviour) {
  _routines->StopAll(behaviour);
  CancelDelayedCalls(behaviour, nullptr, true);
}

// Parents are told before their children, and each behaviour gets OnDisable, if it was enabled,
// before OnDestroy. ForgetBehaviour comes last so that routines or calls begun in those hooks are
// dropped too.
void Engine::CallDestroyHooks(SceneObject& object) {
  // Hooks may reach the object through Refs; they run before anything is freed.
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object._components[i].get());
    if (!behaviour) continue;
    Quieten(*behaviour);
    if (behaviour->_created) behaviour->OnDestroy();
    ForgetBehaviour(*behaviour);
  }
  for (std::size_t i = 0; i < object.transform().children().size(); ++i)
    CallDestroyHooks(object.transform().children()[i]->sceneObject());
}

void Engine::CallDestroyHooks(Scene& scene) {
  // A copy, because hooks may change the scene's root list; the Refs show which roots are still
  // there.
  std::vector<Ref<SceneObject>> roots(scene.rootObjects().begin(), scene.rootObjects().end());
  for (auto& root : roots)
    if (root) CallDestroyHooks(*root);
}

namespace {
// Lists each object before its descendants, an order that both destruction and activation rely on.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectSubtree(child->sceneObject(), out);
}
}  // namespace

void Engine::DestroyObjectNow(SceneObject& object) {
  // At once, not only when done: lists kept by the structure are stale while the hooks run.
  ++_structureVersion;
  Ref<SceneObject> alive(object);
  if (object.scene().live()) CallDestroyHooks(object);
  // The hooks may have ended the object already, and then nothing here may touch it.
  if (!alive) return;
  Transform& transform = object.transform();
  Scene& scene = object.scene();
  // Detached first, so neither a surviving parent nor the scene's root list keeps a pointer to the
  // freed object.
  if (Transform* parent = transform.parent()) {
    auto& siblings = parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &transform));
    transform._parent = nullptr;
    transform.Moved();
  } else {
    scene.RemoveRoot(object);
  }
  // For A with children B and D, and C under B, the list is A, B, C, D. Ownership moves from the
  // scene into `owned` in that order, and popping from the back frees D, C, B, A.
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  std::vector<std::unique_ptr<SceneObject>> owned;
  owned.reserve(subtree.size());
  for (SceneObject* member : subtree) owned.push_back(member->scene().Release(*member));
  // Deepest first, so no child outlives the transform it points at.
  while (!owned.empty()) owned.pop_back();
  // The cached behaviour lists hold plain pointers, so they must be rebuilt before their next use.
  MarkOrderDirty();
}

void Engine::DestroyComponentNow(Component& component) {
  ++_structureVersion;
  SceneObject& owner = component.sceneObject();
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    // Objects of a scene that is not live get no hooks, but their routines and delayed calls are
    // still dropped.
    if (owner.scene().live()) {
      Quieten(*behaviour);
      if (behaviour->_created) behaviour->OnDestroy();
    }
    ForgetBehaviour(*behaviour);
  }
  auto& components = owner._components;
  auto at = std::find_if(components.begin(), components.end(),
                         [&](const auto& owned) { return owned.get() == &component; });
  if (at != components.end()) components.erase(at);
  MarkOrderDirty();
}

void Engine::KeepAcrossScenes(SceneObject& object) {
  if (&object.scene() == _kept.get()) return;
  if (object.transform().parent()) {
    Log::Warning("KeepAcrossScenes works on root objects; '" + object.name() + "' is detached from its parent");
    object.transform().SetParent(nullptr, true);
  }
  Scene& from = object.scene();
  from.RemoveRoot(object);
  // The whole subtree changes scene, yet only its top becomes a root. Objects are handed over by
  // ownership, so their addresses stay valid, and no activation hooks run.
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  for (SceneObject* member : subtree) _kept->Adopt(from.Release(*member));
  _kept->AddRoot(object);
  MarkOrderDirty();
}

// Activation hooks ------------------------------------------------------------------------------

void Engine::Awaken(Behaviour& behaviour) {
  // The flag is set before the hook, so an activation change made inside OnCreate cannot call it a
  // second time.
  if (!behaviour._created) {
    behaviour._created = true;
    behaviour.OnCreate();
  }
  // OnCreate may have switched the behaviour or its object off.
  if (behaviour._enabled && !behaviour._enableNotified && behaviour.sceneObject().activeInHierarchy()) {
    behaviour._enableNotified = true;
    behaviour.OnEnable();
  }
}

void Engine::Quieten(Behaviour& behaviour) {
  // Without an earlier OnEnable there is nothing to undo, so repeated calls do no harm.
  if (!behaviour._enableNotified) return;
  behaviour._enableNotified = false;
  behaviour.OnDisable();
}

void Engine::NotifyBecameActive(SceneObject& object) {
  // Raised even when hooks are held back, so the next start pass looks for behaviours that can now
  // start.
  ++_changeVersion;
  if (_hooksSuppressed > 0 || !object.scene().live()) return;
  // Index loop: a hook may add components to this object.
  for (std::size_t i = 0; i < object._components.size(); ++i)
    if (auto* behaviour = dynamic_cast<Behaviour*>(object._components[i].get())) Awaken(*behaviour);
}

void Engine::NotifyBecameInactive(SceneObject& object) {
  ++_changeVersion;
  if (_hooksSuppressed > 0 || !object.scene().live()) return;
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(object._components[i].get())) {
      Quieten(*behaviour);
      // Deactivating an object ends its routines, whereas switching off a single behaviour through
      // NotifyEnabledChanged leaves them running.
      _routines->StopAll(*behaviour);
    }
  }
}

void Engine::NotifyComponentAdded(SceneObject& object, Component& component) {
  MarkOrderDirty();
  if (!component._type) component._type = _registry->Find(typeid(component));
  // Hooks skipped here are not lost: when the scene goes live or the object becomes active,
  // NotifyBecameActive brings the component to Awaken.
  if (_hooksSuppressed > 0 || !object.scene().live() || !object.activeInHierarchy()) return;
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) Awaken(*behaviour);
}

void Engine::NotifyActivationChanged(SceneObject& object) {
  ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnActivationChanged(object); });
}

void Engine::NotifyEnabledChanged(Behaviour& behaviour) {
  ++_changeVersion;
  ++_structureVersion;
  SceneObject& object = behaviour.sceneObject();
  // In an inactive object OnDisable has already run or OnEnable is still to come, so only the flag
  // matters for now.
  if (_hooksSuppressed > 0 || !object.scene().live() || !object.activeInHierarchy() || !behaviour._created) return;
  if (behaviour._enabled)
    Awaken(behaviour);
  else
    Quieten(behaviour);
}

void Engine::SendVolumeEntered(SceneObject& object, Collider& other) {
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object._components[i].get());
    // Tested for each behaviour in turn, since the hook of one may switch off the next.
    if (behaviour && Runs(*behaviour)) behaviour->OnVolumeEntered(other);
  }
}

void Engine::SendVolumeExited(SceneObject& object, Collider& other) {
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object._components[i].get());
    // An exit is reported even to a behaviour switched off meanwhile, so it can let go of `other`.
    if (behaviour && behaviour->created()) behaviour->OnVolumeExited(other);
  }
}

void Engine::ActivateSubtree(SceneObject& root) {
  // Refs, because hooks of earlier objects may destroy later ones. Being active is also tested
  // only on arrival, so a child that its parent's OnCreate switched off is passed over.
  std::vector<Ref<SceneObject>> subtree;
  std::vector<SceneObject*> raw;
  CollectSubtree(root, raw);
  subtree.assign(raw.begin(), raw.end());
  for (auto& object : subtree)
    if (object && object->activeInHierarchy()) NotifyBecameActive(*object);
}

void Engine::GoLive(Scene& scene) {
  // Must be set before activation, because NotifyBecameActive sends nothing to a scene that is not
  // live.
  scene._live = true;
  MarkOrderDirty();
  std::vector<Ref<SceneObject>> roots(scene.rootObjects().begin(), scene.rootObjects().end());
  for (auto& root : roots)
    if (root) ActivateSubtree(*root);
}

// Scenes ---------------------------------------------------------------------------------------

Scene& Engine::CreateEmptyScene(std::string name) {
  // Such a scene has no build index, hence -1, and it is live from the start, so objects added to
  // it get their hooks at once. Subsystems get no OnSceneLoaded for it.
  _scenes.push_back(std::make_unique<Scene>(*this, Scene::Kind::Level, std::move(name), -1));
  Scene& scene = *_scenes.back();
  scene._loaded = true;
  scene._live = true;
  if (!_activeScene) _activeScene = &scene;
  MarkOrderDirty();
  return scene;
}

void Engine::RequestLoad(int buildIndex, LoadSceneMode mode) {
  _sceneRequests.push_back({true, buildIndex, mode, nullptr, nullptr});
}

// A queued Single load counts as an unload request for any scene, since it replaces them all if it
// succeeds.
bool Engine::UnloadRequested(const Scene& scene) const {
  for (const SceneRequest& request : _sceneRequests)
    if ((request.load && request.mode == LoadSceneMode::Single) || (!request.load && request.scene == &scene))
      return true;
  return false;
}

std::shared_ptr<AsyncOperation> Engine::RequestUnload(Scene& scene) {
  auto operation = std::make_shared<AsyncOperation>();
  _sceneRequests.push_back({false, scene.buildIndex(), LoadSceneMode::Additive, &scene, operation});
  return operation;
}

void Engine::ProcessSceneRequests() {
  if (_sceneRequests.empty()) return;
  // Requests made by hooks during this pass go to the emptied list and wait for the next Step.
  _sceneRequestsRunning.swap(_sceneRequests);
  for (SceneRequest& request : _sceneRequestsRunning) {
    if (request.load) {
      LoadSceneNow(request.buildIndex, request.mode);
    } else {
      // The pointer is only compared, not followed, because an earlier request in this batch may
      // have freed the scene.
      auto at = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == request.scene; });
      if (at != _scenes.end()) UnloadSceneNow(**at);
      // Set even if the scene was already gone, so whoever waits on the operation is not left
      // waiting.
      request.operation->_done = true;
    }
  }
  _sceneRequestsRunning.clear();
}

void Engine::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
  const auto& files = _buildList->scenes;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(files.size())) {
    std::string error = "LoadScene: build index " + std::to_string(buildIndex) + " is not in the build list (" +
                        std::to_string(files.size()) + " scenes)";
    Log::Error(error);
    // Keeps the first fault only, as later ones are often its consequences; the log has them all.
    if (_contentFault.empty()) _contentFault = error;
    return;
  }
  const std::string& file = files[static_cast<std::size_t>(buildIndex)];
  std::string error;
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(_settings.assetsRoot + "/" + file, ignored)) {
    // The build list's entry is the thing to mend.
    error = ContentError("build.json", JsonPath("/scenes", static_cast<std::size_t>(buildIndex)),
                         file + " cannot be opened in " + _settings.assetsRoot);
    Log::Error(error);
    if (_contentFault.empty()) _contentFault = error;
    return;
  }
  auto scene = std::make_unique<Scene>(*this, Scene::Kind::Level, file, buildIndex);
  // The new scene is read in full before any old one is unloaded, so a failed Single load leaves
  // the running scenes as they were.
  if (!SceneLoader(*this).LoadFile(file, *scene, error)) {
    Log::Error(error);
    if (_contentFault.empty()) _contentFault = error;
    return;
  }
  if (mode == LoadSceneMode::Single)
    while (!_scenes.empty()) UnloadSceneNow(*_scenes.back());
  _scenes.push_back(std::move(scene));
  Scene& loaded = *_scenes.back();
  loaded._loaded = true;
  // An additive load takes over as the active scene only when there is none.
  if (mode == LoadSceneMode::Single || !_activeScene) _activeScene = &loaded;
  // Subsystems hear of the scene before GoLive runs the first OnCreate in it.
  ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnSceneLoaded(loaded); });
  GoLive(loaded);
}

void Engine::UnloadSceneNow(Scene& scene) {
  ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnSceneUnloading(scene); });
  // Cleared before the hooks, while `_live` stays true until they are done, because activation
  // notices are ignored in a scene that is not live.
  scene._loaded = false;
  CallDestroyHooks(scene);
  scene._live = false;
  auto at = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
  // Taken out of the list before it is freed, so code run by the destructors does not find a
  // half-destroyed scene there.
  std::unique_ptr<Scene> owned = std::move(*at);
  _scenes.erase(at);
  // The first scene left in the list takes over as the active one; with none left there is no
  // active scene.
  if (_activeScene == &scene) _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
  MarkOrderDirty();
  // Pending destructions of this scene's objects end with it.
  owned.reset();
}

}  // namespace Platform
