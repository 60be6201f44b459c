#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationRig.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

class AnimationSystem;

// Runs an animation controller asset on its object: parameters, the current state of each layer,
// transitions, the state behaviours' entry calls, and the pose of the rig of named children. The
// engine advances every animator at step 6 of the frame; Update(0) applies a new state at once.
class Animator final : public Behaviour {
 public:
  // A layer enters at most this many states in one update. A graph that loops through exit-time
  // transitions at high playback speed stops there instead of spinning through the whole update.
  static constexpr int kMaxEntriesPerUpdate = 32;
  // Play's default start: a state that is already playing goes on, any other starts at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  static void Fields(FieldList<Animator>& f) { f("controller", &Animator::_controller); }

  Animator() = default;
  ~Animator() override;

  const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }
  // Starts the controller afresh: parameters at their defaults, new state behaviours, each layer in
  // its default state at the next update.
  void SetController(std::shared_ptr<const AnimatorController> controller);

  // Switches `layer` (-1: the first layer that has the state) to `state` at the next update,
  // starting at `normalizedTime`. False, with a warning, when no such state exists.
  bool Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  bool HasState(int layer, std::string_view state) const;
  // Advances every layer by `seconds` times the playback speed: pending plays, transitions (each
  // entry calling the entered state's behaviours in order), then the pose.
  void Update(float seconds);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // A trigger stays set until a transition that tests it fires.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Playback speed of the whole controller; 0 holds every layer where it is.
  float speed() const { return _speed; }
  void SetSpeed(float value) { _speed = value; }

  int layerCount() const;
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;

  // The first state behaviour of type T, in layer, state and listing order, or nullptr.
  template <class T>
  T* GetBehaviour() {
    Bind();
    for (auto& layer : _behaviours)
      for (auto& state : layer)
        for (auto& behaviour : state)
          if (auto* match = dynamic_cast<T*>(behaviour.get())) return match;
    return nullptr;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  struct LayerRun {
    int state = -1;
    double time = 0;
    int pending = -1;
    float pendingTime = 0;
  };

  void Bind() const;
  void UpdateLayer(int layer, double seconds);
  void Enter(int layer, int state, double time, int& entries);
  const AnimatorController::Transition* Pick(int layer, const LayerRun& run, double crossing) const;
  bool ConditionsHold(const AnimatorController::Transition& transition) const;
  void Consume(const AnimatorController::Transition& transition);
  void ApplyPose();
  int Parameter(std::string_view name, AnimatorController::ParameterType type, const char* typeName) const;
  void Warn(const std::string& key, const std::string& message) const;
  std::string Describe() const;

  std::shared_ptr<const AnimatorController> _controller;
  float _speed = 1;

  // Built from the controller on first use.
  mutable bool _bound = false;
  mutable std::vector<LayerRun> _runs;
  mutable std::vector<float> _values;
  mutable std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> _behaviours;
  mutable AnimationRig _rig;
  bool _updating = false;
  mutable std::vector<std::string> _warned;
  AnimationSystem* _system = nullptr;
};

}  // namespace Platform
