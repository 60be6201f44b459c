#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Motion.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/content/FieldTraits.h"

namespace Platform {

class StateBehaviourRegistry;
class StateBehaviourType;

// An animation controller asset (assets/animation/*.json), read once and shared by every Animator
// that runs it:
//   { "parameters": [ { "name": "speed", "type": "float", "default": 0 },
//                     { "name": "prepare", "type": "bool" }, { "name": "attack", "type": "trigger" } ],
//     "layers": [ { "name": "Base", "defaultState": "Idle", "bones": ["ArmL", "ArmR"],
//                   "states": [ { "name": "Idle", "length": 2, "loop": true, "speed": 1,
//                                 "motion": "idle", "behaviours": [ { "type": "TimeNode", "_time": 1 } ] } ],
//                   "transitions": [ { "from": "Idle", "to": "Walk",
//                                      "conditions": [ { "parameter": "speed", "greater": 0.1 } ] },
//                                    { "from": "Attack", "to": "Idle", "exitTime": 1 },
//                                    { "from": "AnyState", "to": "Attack",
//                                      "conditions": [ { "parameter": "attack" } ] } ] } ] }
// A layer's default state is its first unless it names one; "bones" limits the layer to those bones
// (later layers pose over earlier ones). A bool condition takes "is": true or false (true when left
// out); a trigger condition nothing more. A transition needs an exit time, conditions, or both;
// "AnyState" transitions never re-enter the state that is playing.
class AnimatorController {
 public:
  enum class ParameterType { Float, Bool, Trigger };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;
  };
  enum class ConditionMode { If, IfNot, Greater, Less };
  struct Condition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
  };
  struct Transition {
    int to = -1;
    bool hasExitTime = false;
    float exitTime = 0;
    std::vector<Condition> conditions;
  };
  struct BehaviourEntry {
    const StateBehaviourType* type = nullptr;
    std::unique_ptr<StateBehaviour> prototype;
  };
  struct State {
    std::string name;
    float length = 1;
    bool loop = false;
    float speed = 1;
    std::unique_ptr<Motion> motion;
    std::vector<BehaviourEntry> behaviours;
    std::vector<Transition> transitions;
  };
  struct Layer {
    std::string name;
    int defaultState = 0;
    uint64_t boneMask = ~uint64_t{0};
    std::vector<State> states;
    std::vector<Transition> anyState;
  };

  // Reads a controller; nullptr with `error` ("file: /json/path: what was expected") on any fault.
  static std::shared_ptr<const AnimatorController> Parse(const std::string& file, const std::string& text,
                                                         const StateBehaviourRegistry& behaviours, std::string& error);

  const std::string& file() const { return _file; }
  const std::vector<Parameter>& parameters() const { return _parameters; }
  const std::vector<Layer>& layers() const { return _layers; }
  // Names of the bones the motions pose, by rig index.
  const std::vector<std::string>& bones() const { return _bones; }
  int FindParameter(std::string_view name) const;
  int FindState(int layer, std::string_view name) const;

 private:
  class Reader;
  std::string _file;
  std::vector<Parameter> _parameters;
  std::vector<Layer> _layers;
  std::vector<std::string> _bones;
};

// An Animator's "controller" field: the asset's path below the assets folder, loaded through the
// engine's AnimationSystem (once per file).
template <>
struct FieldTraits<std::shared_ptr<const AnimatorController>> {
  static bool Load(const Json& json, std::shared_ptr<const AnimatorController>& out, FieldContext& context,
                   const std::string& pointer);
  static void Copy(const std::shared_ptr<const AnimatorController>& from,
                   std::shared_ptr<const AnimatorController>& to, const CloneMap&) {
    to = from;
  }
};

}  // namespace Platform
