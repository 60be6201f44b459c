/*
 * Plays the layers of a shared controller and poses the object's bones from them. Bind builds the
 * per-animator state (layer runs, parameter values, behaviour copies, rig) on first use, so the
 * public calls that need it run Bind first. Play only notes a request; Update then moves each
 * layer through UpdateLayer, which picks transitions, consumes their triggers and enters states,
 * and ApplyPose writes the result. State time is normalised: 1.0 is one full length, and in a
 * looping state it keeps growing past 1.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

using ParameterType = AnimatorController::ParameterType;
using Transition = AnimatorController::Transition;

namespace {
// Slack for comparing normalised times, so rounding does not make a layer miss an exit time it has
// just reached.
constexpr double kTimeEpsilon = 1e-9;

// True for an exit time that comes round in each loop. One of 1 or more, or one in a state that
// does not loop, is a single threshold instead.
bool Periodic(const AnimatorController::State& state, const Transition& transition) {
  return state.loop && transition.exitTime < 1.0f;
}
}  // namespace

Animator::~Animator() {
  if (_system) _system->Remove(*this);
}

// Clearing _bound makes the next use build everything again. The assertion guards the runs and
// behaviours, which an update in progress still holds references to.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  QC_ASSERT(!_updating, "Animator::SetController during the animator's own update: set it outside OnStateEnter");
  _controller = std::move(controller);
  _bound = false;
  _runs.clear();
  _values.clear();
  _behaviours.clear();
}

// It is const with mutable fields so that getters can trigger it too. Without a controller it also
// counts as bound and leaves the lists empty until SetController clears the flag.
void Animator::Bind() const {
  if (_bound) return;
  _bound = true;
  if (!_controller) return;
  const AnimatorController& controller = *_controller;
  _values.clear();
  // Bools, triggers and floats share this one float array, indexed like the controller's
  // parameters.
  for (const auto& parameter : controller.parameters()) _values.push_back(parameter.defaultValue);
  _runs.assign(controller.layers().size(), LayerRun{});
  _behaviours.clear();
  _behaviours.resize(controller.layers().size());
  for (std::size_t l = 0; l < controller.layers().size(); ++l) {
    const auto& layer = controller.layers()[l];
    _behaviours[l].resize(layer.states.size());
    // Each animator gets its own clones, as the controller and its prototypes may be shared
    // between animators.
    for (std::size_t s = 0; s < layer.states.size(); ++s)
      for (const auto& entry : layer.states[s].behaviours)
        _behaviours[l][s].push_back(entry.type->Clone(*entry.prototype));
  }
  _rig.Bind(sceneObject(), controller.bones());
  if (!controller.bones().empty() && _rig.boundCount() == 0) {
    std::string names;
    for (const auto& bone : controller.bones()) names += (names.empty() ? "" : ", ") + bone;
    Log::Warning(Describe() + ": none of the bones its motions pose (" + names +
                 ") is a child of the object, so nothing moves");
  }
}

std::string Animator::Describe() const {
  return "Animator on '" + sceneObject().name() + "' (" + (_controller ? _controller->file() : "no controller") + ")";
}

// The key, not the text, decides what counts as a repeat, and the list is kept when the controller
// changes.
void Animator::Warn(const std::string& key, const std::string& message) const {
  // Parameters are set every frame; one line per mistake is enough.
  if (std::find(_warned.begin(), _warned.end(), key) != _warned.end()) return;
  _warned.push_back(key);
  Log::Warning(Describe() + ": " + message);
}

int Animator::layerCount() const { return _controller ? static_cast<int>(_controller->layers().size()) : 0; }

bool Animator::HasState(int layer, std::string_view state) const {
  return _controller && _controller->FindState(layer, state) >= 0;
}

// Records the request for the layer without entering the state, so no callback runs here. A second
// Play on the same layer before the next update replaces the first.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
  Bind();
  if (!_controller) {
    Warn("play", "Play(\"" + std::string(state) + "\") on an animator without a controller");
    return false;
  }
  int found = -1;
  if (layer < 0) {
    // Stops at the first layer that knows the state and stores its number, which the index into
    // _runs below relies on.
    for (int l = 0; l < layerCount() && found < 0; ++l) {
      found = _controller->FindState(l, state);
      if (found >= 0) layer = l;
    }
  } else {
    found = _controller->FindState(layer, state);
  }
  if (found < 0) {
    Warn("state:" + std::string(state),
         layer < 0 || layer >= layerCount() ? "no layer has a state \"" + std::string(state) + "\""
                                            : "layer " + std::to_string(layer) + " has no state \"" +
                                                  std::string(state) + "\"");
    return false;
  }
  LayerRun& run = _runs[static_cast<std::size_t>(layer)];
  run.pending = found;
  run.pendingTime = normalizedTime;
  return true;
}

// Moves all layers first and poses afterwards, so the pose sees parameter values left by the
// callbacks of every layer.
void Animator::Update(float seconds) {
  Bind();
  // A behaviour that asks its own animator to update from inside an entry callback gets its
  // request applied by the next update rather than a second pass over states half entered.
  if (!_controller || _updating) return;
  _updating = true;
  // A negative, NaN or infinite step counts as 0: pending plays and ready transitions are still
  // handled, but time stands still.
  const double step = std::isfinite(seconds) && seconds > 0 ? static_cast<double>(seconds) : 0.0;
  for (int layer = 0; layer < layerCount(); ++layer) UpdateLayer(layer, step);
  ApplyPose();
  _updating = false;
}

// State and time are set before the callbacks run, so a behaviour that asks for the current state
// sees the one just entered. A Play made from a callback stays pending until the next update.
void Animator::Enter(int layer, int state, double time, int& entries) {
  LayerRun& run = _runs[static_cast<std::size_t>(layer)];
  run.state = state;
  run.time = time;
  ++entries;
  const auto& info = _controller->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  const AnimatorStateInfo entered(&info.name, static_cast<float>(time), info.length, info.speed, info.loop);
  // Index loop: the list never changes during an update, but a callback may look at the animator.
  auto& behaviours = _behaviours[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
  for (std::size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->OnStateEnter(*this, entered, layer);
}

// All conditions must hold, and an empty list holds at once. Greater and Less are strict, and
// their negated form makes a NaN value fail.
bool Animator::ConditionsHold(const Transition& transition) const {
  for (const auto& condition : transition.conditions) {
    const float value = _values[static_cast<std::size_t>(condition.parameter)];
    switch (condition.mode) {
      case AnimatorController::ConditionMode::If:
        if (value == 0.0f) return false;
        break;
      case AnimatorController::ConditionMode::IfNot:
        if (value != 0.0f) return false;
        break;
      case AnimatorController::ConditionMode::Greater:
        if (!(value > condition.threshold)) return false;
        break;
      case AnimatorController::ConditionMode::Less:
        if (!(value < condition.threshold)) return false;
        break;
    }
  }
  return true;
}

// Resets only the triggers this transition tests; bools and floats keep their values. It runs
// before Enter, so a trigger set again by an entry callback is not lost.
void Animator::Consume(const Transition& transition) {
  for (const auto& condition : transition.conditions)
    if (_controller->parameters()[static_cast<std::size_t>(condition.parameter)].type == ParameterType::Trigger)
      _values[static_cast<std::size_t>(condition.parameter)] = 0.0f;
}

// The first transition that may fire now: any-state transitions first, then the state's own, each
// in file order. `crossing` is the normalised time just reached when the layer stopped at an exit
// time (negative otherwise): a looping state's exit time below 1 comes round once per loop, and only
// then can its transition fire.
const Transition* Animator::Pick(int layer, const LayerRun& run, double crossing) const {
  const auto& layerData = _controller->layers()[static_cast<std::size_t>(layer)];
  const auto& state = layerData.states[static_cast<std::size_t>(run.state)];
  auto ready = [&](const Transition& transition) {
    if (transition.hasExitTime) {
      if (Periodic(state, transition)) {
        if (crossing < 0) return false;
        // Finds the nearest whole loop count. For exit time 0.25, a crossing of 2.25 gives 2 loops
        // and matches, while a stop at 2.5 for another transition also gives 2 but is 0.25 off and
        // does not.
        const double loops = std::round(crossing - transition.exitTime);
        if (loops < 0 || std::fabs(crossing - (transition.exitTime + loops)) > kTimeEpsilon) return false;
      } else if (run.time + kTimeEpsilon < transition.exitTime) {
        return false;
      }
    }
    return ConditionsHold(transition);
  };
  // An any-state transition into the current state is skipped; otherwise one whose conditions stay
  // true would enter it again and again.
  for (const auto& transition : layerData.anyState)
    if (transition.to != run.state && ready(transition)) return &transition;
  for (const auto& transition : state.transitions)
    if (ready(transition)) return &transition;
  return nullptr;
}

// Spends the step piece by piece: fire what is ready, run to the next exit time or the end of the
// step, and repeat. Time left over when a transition fires is spent in the new state.
void Animator::UpdateLayer(int layer, double seconds) {
  LayerRun& run = _runs[static_cast<std::size_t>(layer)];
  const auto& layerData = _controller->layers()[static_cast<std::size_t>(layer)];
  int entries = 0;
  if (run.pending >= 0) {
    const int state = run.pending;
    const float time = run.pendingTime;
    run.pending = -1;
    // A time that is not 0 or above, such as kKeepTime, leaves an already playing state untouched.
    // For a different state the same value means a start at 0.
    const bool keep = !(time >= 0.0f) && state == run.state;
    if (!keep) Enter(layer, state, time >= 0.0f ? time : 0.0, entries);
  } else if (run.state < 0) {
    Enter(layer, layerData.defaultState, 0.0, entries);
  }

  double remaining = seconds;
  for (;;) {
    // Entries made by a pending play or the default state count towards the cap as well.
    if (entries >= kMaxEntriesPerUpdate) {
      Warn("cap:" + std::to_string(layer), "layer " + std::to_string(layer) + " entered " +
                                               std::to_string(kMaxEntriesPerUpdate) +
                                               " states in one update; the rest of that update was dropped");
      break;
    }
    // Runs before any time is spent, so a transition can fire even with a step of 0. The -1 says
    // no exit time was just reached, which holds back the once-per-loop ones.
    if (const Transition* transition = Pick(layer, run, -1.0)) {
      Consume(*transition);
      Enter(layer, transition->to, 0.0, entries);
      continue;
    }
    const auto& state = layerData.states[static_cast<std::size_t>(run.state)];
    // Normalised time per second: with _speed 2, state speed 1 and length 0.5 the rate is 4, so a
    // step of 0.1 s moves the state by 0.4.
    const double rate = static_cast<double>(_speed) * state.speed / state.length;
    // A rate of 0, below 0 or NaN holds the layer where it is.
    if (remaining <= 0 || !(rate > 0)) break;
    const double end = run.time + remaining * rate;
    // The next exit time ahead of the layer's time, where a transition may fire mid-update.
    double next = std::numeric_limits<double>::infinity();
    auto consider = [&](const Transition& transition) {
      if (!transition.hasExitTime) return;
      const double exit = transition.exitTime;
      if (Periodic(state, transition)) {
        // With exit time 0.25, a layer at 0.1 stops next at 0.25. At 1.25 it has already been
        // there, so the sum 0.25 + 1 + 1 gives 2.25.
        const double ahead = run.time < exit ? exit : exit + std::floor(run.time - exit) + 1.0;
        next = std::min(next, ahead);
      } else if (exit > run.time + kTimeEpsilon) {
        next = std::min(next, exit);
      }
    };
    for (const auto& transition : layerData.anyState) consider(transition);
    for (const auto& transition : state.transitions) consider(transition);
    if (next > end) {
      run.time = end;
      remaining = 0;
      // Goes round once more so that transitions are tested at the final time; remaining is 0, so
      // the loop then ends.
      continue;
    }
    // Converts the distance covered back into seconds. At rate 2, going from 0.5 to 1.0 uses 0.25
    // s, so 0.4 s leaves 0.15 s.
    remaining = std::max(0.0, remaining - (next - run.time) / rate);
    run.time = next;
    // Passing the reached time lets a once-per-loop transition fire. If its conditions fail, the
    // state plays on from here.
    if (const Transition* transition = Pick(layer, run, next)) {
      Consume(*transition);
      Enter(layer, transition->to, 0.0, entries);
    }
  }
}

// Layers are posed in order, so where two masks allow the same bone the later layer's pose
// replaces the earlier one.
void Animator::ApplyPose() {
  _rig.Begin();
  for (int layer = 0; layer < layerCount(); ++layer) {
    const LayerRun& run = _runs[static_cast<std::size_t>(layer)];
    if (run.state < 0) continue;
    const auto& layerData = _controller->layers()[static_cast<std::size_t>(layer)];
    const auto& state = layerData.states[static_cast<std::size_t>(run.state)];
    // A looping state at 2.3 is posed at 0.3; one that does not loop stays at its last pose, 1.0,
    // once it has run out.
    const double phase = state.loop ? run.time - std::floor(run.time) : std::clamp(run.time, 0.0, 1.0);
    _rig.SetMask(layerData.boneMask);
    state.motion->Pose(_rig, static_cast<float>(phase), _values);
  }
  _rig.Apply();
}

// Turns a name into an index into _values. An unknown name and a wrong type are treated alike: one
// warning and -1, on which setters do nothing and getters return false or 0.
int Animator::Parameter(std::string_view name, ParameterType type, const char* typeName) const {
  Bind();
  const int index = _controller ? _controller->FindParameter(name) : -1;
  if (index < 0 || _controller->parameters()[static_cast<std::size_t>(index)].type != type) {
    Warn("parameter:" + std::string(name), std::string("has no ") + typeName + " parameter \"" + std::string(name) + "\"");
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int index = Parameter(name, ParameterType::Bool, "bool");
  if (index >= 0) _values[static_cast<std::size_t>(index)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  const int index = Parameter(name, ParameterType::Bool, "bool");
  return index >= 0 && _values[static_cast<std::size_t>(index)] != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int index = Parameter(name, ParameterType::Float, "float");
  if (index >= 0) _values[static_cast<std::size_t>(index)] = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int index = Parameter(name, ParameterType::Float, "float");
  return index >= 0 ? _values[static_cast<std::size_t>(index)] : 0.0f;
}

// Stored as 1, so setting it twice before a transition fires still counts once.
void Animator::SetTrigger(std::string_view name) {
  const int index = Parameter(name, ParameterType::Trigger, "trigger");
  if (index >= 0) _values[static_cast<std::size_t>(index)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  const int index = Parameter(name, ParameterType::Trigger, "trigger");
  if (index >= 0) _values[static_cast<std::size_t>(index)] = 0.0f;
}

// Before the first update a layer has no state yet, so the result is a default info, as for a
// layer out of range.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  Bind();
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& run = _runs[static_cast<std::size_t>(layer)];
  if (run.state < 0) return {};
  const auto& state = _controller->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
  return AnimatorStateInfo(&state.name, static_cast<float>(run.time), state.length, state.speed, state.loop);
}

// Without an animation system in the engine the animator is not listed, and only direct calls to
// Update advance it.
void Animator::OnEnable() {
  if (auto* system = sceneObject().scene().engine().FindSubsystem<AnimationSystem>()) system->Add(*this);
}

// Leaves the runs and values alone, so the animator resumes where it stopped when enabled again.
void Animator::OnDisable() {
  if (_system) _system->Remove(*this);
}

}  // namespace Platform
