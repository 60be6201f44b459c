/*
 * Turns the JSON text of a controller asset into an immutable AnimatorController, and lets a
 * component field load one by path. Parse hands the parsed document to a Reader, which fills the
 * controller's private lists in a fixed order: parameters, then each layer's states with their
 * motions and behaviours, then its transitions, and last the bone masks. Names become indices on
 * the way, so the finished controller refers to parameters, states and bones by position in its
 * lists. The first fault stops the read with one message, and the half-filled controller is
 * dropped.
 */
#include "platform/animation/AnimatorController.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "platform/animation/AnimationRig.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/scene/Engine.h"

namespace Platform {

namespace {

// State behaviour fields in a controller asset: plain values only, there are no objects to refer to.
class AssetFieldContext final : public FieldContext {
 public:
  // The return type is a reference, so there is no null to hand back. The abort covers builds in
  // which the assertion does not stop the program.
  SceneObject& self() override {
    QC_ASSERT(false, "a state behaviour field asked for its scene object while its controller asset was read");
    std::abort();
  }
  SceneObject* ResolveObject(const std::string&) override { return nullptr; }
  SceneObject* ResolveAsset(const std::string&, std::string& failure) override {
    failure = "controller assets cannot refer to prefabs";
    return nullptr;
  }
  Component* FindComponent(SceneObject&, const std::string&) override { return nullptr; }
};

// Reserved as a transition source: ReadLayer refuses a state of this name, so "from": "AnyState"
// has one meaning.
constexpr const char* kAnyState = "AnyState";

}  // namespace

// Fills one controller in a single pass over its document. It is also the Builder given to
// Motion::Parse, so constructing a motion adds its bones to the same controller. Methods that
// return bool have already written the error when they return false, and callers just pass the
// false on.
class AnimatorController::Reader final : public Motion::Builder {
 public:
  Reader(AnimatorController& out, const StateBehaviourRegistry& registry, std::string& error)
      : _out(out), _registry(registry), _error(error) {}

  // Gives a name the next free index the first time it is asked for and the same index afterwards,
  // so motions that pose the same bone share it. Indices follow reading order: if the first motion
  // read is "idle", Body is 0 and LegR is 6, and a later "lift" starts at 7 with DoorL.
  int Bone(const std::string& name) override {
    for (std::size_t i = 0; i < _out._bones.size(); ++i)
      if (_out._bones[i] == name) return static_cast<int>(i);
    _out._bones.push_back(name);
    return static_cast<int>(_out._bones.size() - 1);
  }
  // An undeclared name and a bool or trigger parameter both give -1, which Motion::Parse reports
  // as an error at the motion's "blend". It searches what has been read so far, so it depends on
  // the parameters coming before the layers.
  int FloatParameter(const std::string& name) const override {
    const int index = _out.FindParameter(name);
    return index >= 0 && _out._parameters[static_cast<std::size_t>(index)].type == ParameterType::Float ? index : -1;
  }

  // Checks the top level and fixes the reading order. The order of members in the JSON text does
  // not matter, because each section is looked up by key.
  bool Document(const Json& document) {
    if (!document.is_object()) return Fail("", std::string("expected an object, found ") + JsonKind(document));
    for (const auto& item : document.items())
      if (item.key() != "parameters" && item.key() != "layers")
        return Fail(JsonPath("", item.key()), "unknown member (expected \"parameters\" or \"layers\")");
    // Must come before the layers: conditions and motion blends look up parameter indices while
    // they are read.
    if (document.contains("parameters") && !Parameters(document["parameters"], "/parameters")) return false;
    if (!document.contains("layers")) return Fail("", "expected a member \"layers\"");
    const Json& layers = document["layers"];
    if (!layers.is_array() || layers.empty())
      return Fail("/layers", std::string("expected a non-empty array of layers, found ") + JsonKind(layers));
    // Each successful ReadLayer appends exactly one layer, so layers[i] and _out._layers[i]
    // describe the same layer in the mask loop further down.
    for (std::size_t i = 0; i < layers.size(); ++i)
      if (!ReadLayer(layers[i], JsonPath("/layers", i))) return false;
    if (_out._bones.size() > static_cast<std::size_t>(AnimationRig::kMaxBones))
      return Fail("/layers", "the motions pose more than 64 bones");
    // Masks name bones by rig index, known only once every motion is read.
    for (std::size_t i = 0; i < layers.size(); ++i)
      if (!Mask(layers[i], JsonPath("/layers", i), _out._layers[i])) return false;
    return true;
  }

 private:
  // Returns false in every case, so a caller can report and leave in one statement.
  bool Fail(const std::string& pointer, const std::string& what) {
    _error = ContentError(_out._file, pointer, what);
    return false;
  }

  // Stops at the first member that is not allowed and puts its key in `bad`, which callers add to
  // the error's JSON path. `bad` stays unchanged on success. Refusing unknown keys turns a
  // misspelt optional member into an error instead of a silently used default.
  static bool Only(const Json& json, std::initializer_list<const char*> allowed, std::string& bad) {
    for (const auto& item : json.items()) {
      bool known = false;
      for (const char* name : allowed) known = known || item.key() == name;
      if (!known) {
        bad = item.key();
        return false;
      }
    }
    return true;
  }

  // Shared by parameters, layers and states. Uniqueness is left to the callers: parameters must be
  // unique in the controller and states within their layer, while layer names are not compared.
  bool Name(const Json& json, const std::string& pointer, std::string& out) {
    if (!json.contains("name")) return Fail(pointer, "expected a member \"name\"");
    const Json& name = json["name"];
    if (!name.is_string() || name.get<std::string>().empty())
      return Fail(JsonPath(pointer, "name"), std::string("expected a non-empty string, found ") + JsonKind(name));
    out = name.get<std::string>();
    return true;
  }

  // Appends parameters in document order. A parameter's position is the index that conditions and
  // motions keep, so values handed to Motion::Pose must follow this order.
  bool Parameters(const Json& list, const std::string& pointer) {
    if (!list.is_array()) return Fail(pointer, std::string("expected an array of parameters, found ") + JsonKind(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& json = list[i];
      const std::string at = JsonPath(pointer, i);
      if (!json.is_object()) return Fail(at, std::string("expected a parameter object, found ") + JsonKind(json));
      std::string bad;
      if (!Only(json, {"name", "type", "default"}, bad))
        return Fail(JsonPath(at, bad), "unknown member of a parameter (expected name, type or default)");
      Parameter parameter;
      if (!Name(json, at, parameter.name)) return false;
      // The parameter being read is appended only at the end of the loop body, so this finds
      // earlier entries and never itself.
      if (_out.FindParameter(parameter.name) >= 0)
        return Fail(JsonPath(at, "name"), "a parameter \"" + parameter.name + "\" is already declared");
      const std::string type = json.contains("type") && json["type"].is_string() ? json["type"].get<std::string>() : "";
      if (type == "float")
        parameter.type = ParameterType::Float;
      else if (type == "bool")
        parameter.type = ParameterType::Bool;
      else if (type == "trigger")
        parameter.type = ParameterType::Trigger;
      else
        return Fail(JsonPath(at, "type"), "expected \"float\", \"bool\" or \"trigger\"");
      if (json.contains("default")) {
        const Json& value = json["default"];
        const std::string where = JsonPath(at, "default");
        if (parameter.type == ParameterType::Float) {
          if (!value.is_number() || !std::isfinite(value.get<float>())) return Fail(where, "expected a number");
          parameter.defaultValue = value.get<float>();
        } else if (parameter.type == ParameterType::Bool) {
          if (!value.is_boolean()) return Fail(where, std::string("expected a boolean, found ") + JsonKind(value));
          // Defaults of both kinds share one float field, so a bool is kept as 1 or 0.
          parameter.defaultValue = value.get<bool>() ? 1.0f : 0.0f;
        } else {
          return Fail(where, "a trigger has no default: it is set by SetTrigger and used up by a transition");
        }
      }
      _out._parameters.push_back(std::move(parameter));
    }
    return true;
  }

  // Builds the layer in a local and appends it once it is complete. States are read in two passes,
  // names and then contents, and transitions come last because they are stored in the states they
  // leave from.
  bool ReadLayer(const Json& json, const std::string& pointer) {
    if (!json.is_object()) return Fail(pointer, std::string("expected a layer object, found ") + JsonKind(json));
    std::string bad;
    if (!Only(json, {"name", "defaultState", "bones", "states", "transitions"}, bad))
      return Fail(JsonPath(pointer, bad),
                  "unknown member of a layer (expected name, defaultState, bones, states or transitions)");
    Layer layer;
    if (!Name(json, pointer, layer.name)) return false;
    const std::string statesAt = JsonPath(pointer, "states");
    if (!json.contains("states") || !json["states"].is_array() || json["states"].empty())
      return Fail(statesAt, "expected a non-empty array of states");
    const Json& states = json["states"];
    // Names first, so transitions and the default state can refer to any state of the layer.
    for (std::size_t i = 0; i < states.size(); ++i) {
      const std::string at = JsonPath(statesAt, i);
      if (!states[i].is_object()) return Fail(at, std::string("expected a state object, found ") + JsonKind(states[i]));
      State state;
      if (!Name(states[i], at, state.name)) return false;
      if (state.name == kAnyState) return Fail(JsonPath(at, "name"), "\"AnyState\" names the source of any-state transitions");
      for (const State& other : layer.states)
        if (other.name == state.name)
          return Fail(JsonPath(at, "name"), "the layer already has a state \"" + state.name + "\"");
      layer.states.push_back(std::move(state));
    }
    // The vector has its final size by now, so the State reference passed to ReadState stays
    // valid, and index i pairs each JSON object with the state named from it.
    for (std::size_t i = 0; i < states.size(); ++i)
      if (!ReadState(states[i], JsonPath(statesAt, i), layer.states[i])) return false;
    // Without this member the index stays 0, the first state. A value that is not a string gives
    // the same error as an unknown name.
    if (json.contains("defaultState")) {
      const Json& name = json["defaultState"];
      const int found = name.is_string() ? Find(layer, name.get<std::string>()) : -1;
      if (found < 0) return Fail(JsonPath(pointer, "defaultState"), "expected the name of one of the layer's states");
      layer.defaultState = found;
    }
    if (json.contains("transitions")) {
      const Json& list = json["transitions"];
      const std::string at = JsonPath(pointer, "transitions");
      if (!list.is_array()) return Fail(at, std::string("expected an array of transitions, found ") + JsonKind(list));
      for (std::size_t i = 0; i < list.size(); ++i)
        if (!ReadTransition(list[i], JsonPath(at, i), layer)) return false;
    }
    _out._layers.push_back(std::move(layer));
    return true;
  }

  // Looks in the layer still being read. FindState could not serve here, since the layer joins the
  // controller only after its transitions are resolved.
  static int Find(const Layer& layer, const std::string& name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // Reads an optional number with a lower bound. A missing key succeeds and leaves `out` at its
  // default. With min 0 and minInclusive false, as for "length", a value of 0 fails with "expected
  // a number above 0, found 0.000000"; with minInclusive true, as for "exitTime", 0 is accepted.
  bool Number(const Json& json, const char* key, const std::string& pointer, float min, bool minInclusive, float& out) {
    if (!json.contains(key)) return true;
    const Json& value = json[key];
    // NAN stands in for a value of the wrong kind, so the one test below also refuses it. The same
    // test catches a number too large for a float, which converts to infinity.
    const float number = value.is_number() ? value.get<float>() : NAN;
    if (!std::isfinite(number) || number < min || (!minInclusive && number == min))
      return Fail(JsonPath(pointer, key), std::string("expected a number ") + (minInclusive ? "of at least " : "above ") +
                                              (min == 0 ? "0" : std::to_string(min)) + ", found " +
                                              (value.is_number() ? std::to_string(number) : JsonKind(value)));
    out = number;
    return true;
  }

  // Fills a state whose name is already set. It does not check that `json` is an object;
  // ReadLayer's first pass has done so. Members left out keep the defaults of State: length 1, no
  // loop, speed 1.
  bool ReadState(const Json& json, const std::string& pointer, State& state) {
    std::string bad;
    if (!Only(json, {"name", "length", "loop", "speed", "motion", "behaviours"}, bad))
      return Fail(JsonPath(pointer, bad),
                  "unknown member of a state (expected name, length, loop, speed, motion or behaviours)");
    if (!Number(json, "length", pointer, 0, false, state.length)) return false;
    // Read without Number because speed has no lower bound: zero and negative values are accepted
    // as long as they are finite.
    if (json.contains("speed")) {
      const Json& value = json["speed"];
      if (!value.is_number() || !std::isfinite(value.get<float>()))
        return Fail(JsonPath(pointer, "speed"), std::string("expected a number, found ") + JsonKind(value));
      state.speed = value.get<float>();
    }
    if (json.contains("loop")) {
      if (!json["loop"].is_boolean())
        return Fail(JsonPath(pointer, "loop"), std::string("expected a boolean, found ") + JsonKind(json["loop"]));
      state.loop = json["loop"].get<bool>();
    }
    // A state without a motion is parsed as "none", which yields a motion object that poses
    // nothing, so `motion` is not null in a state that was read successfully. The Json passed here
    // is a temporary that lives until Parse returns. Parse writes _error itself, so a null result
    // needs no Fail.
    state.motion = Motion::Parse(json.contains("motion") ? json["motion"] : Json("none"), *this, _out._file,
                                 JsonPath(pointer, "motion"), _error);
    if (!state.motion) return false;
    if (json.contains("behaviours")) {
      const Json& list = json["behaviours"];
      const std::string at = JsonPath(pointer, "behaviours");
      if (!list.is_array()) return Fail(at, std::string("expected an array of behaviours, found ") + JsonKind(list));
      for (std::size_t i = 0; i < list.size(); ++i)
        if (!ReadBehaviour(list[i], JsonPath(at, i), state)) return false;
    }
    return true;
  }

  // Creates the behaviour's prototype and loads the listed fields straight into it. Fields not
  // mentioned in the asset keep what Create gave them. The type must be known first, because it
  // decides which keys are fields and how each one is loaded.
  bool ReadBehaviour(const Json& json, const std::string& pointer, State& state) {
    if (!json.is_object()) return Fail(pointer, std::string("expected a behaviour object, found ") + JsonKind(json));
    if (!json.contains("type") || !json["type"].is_string())
      return Fail(JsonPath(pointer, "type"), "expected the behaviour's type name as a string");
    const std::string typeName = json["type"].get<std::string>();
    const StateBehaviourType* type = _registry.FindByName(typeName);
    if (!type)
      return Fail(JsonPath(pointer, "type"),
                  "unknown state behaviour \"" + typeName + "\" (registered: " + _registry.Names() + ")");
    // The entry owns the prototype but holds the type as a plain pointer obtained from the
    // registry, so that type object has to outlive the controller.
    BehaviourEntry entry{type, type->Create()};
    AssetFieldContext context;
    context.file = _out._file;
    for (const auto& item : json.items()) {
      // This key selects the behaviour class above and is not looked up as a field.
      if (item.key() == "type") continue;
      const StateBehaviourField* field = type->FindField(item.key());
      const std::string at = JsonPath(pointer, item.key());
      if (!field) {
        std::string names;
        for (const StateBehaviourField& declared : type->fields()) names += (names.empty() ? "" : ", ") + declared.name;
        return Fail(at, "unknown field of " + typeName + " (it declares " + (names.empty() ? "none" : names) + ")");
      }
      if (!field->load(*entry.prototype, item.value(), context, at)) {
        // A loader that refuses a value may have left a message in the context, which is then used
        // as it is. Otherwise a general one is made, so a failed load does not end with an empty
        // error.
        _error = context.error.empty() ? ContentError(_out._file, at, "cannot be read") : context.error;
        return false;
      }
    }
    state.behaviours.push_back(std::move(entry));
    return true;
  }

  // Reads one transition and files it under its source: the source state's own list, or the
  // layer's anyState list. Both lists keep document order. State names must already be in the
  // layer, since "from" and "to" are resolved to indices here.
  bool ReadTransition(const Json& json, const std::string& pointer, Layer& layer) {
    if (!json.is_object()) return Fail(pointer, std::string("expected a transition object, found ") + JsonKind(json));
    std::string bad;
    if (!Only(json, {"from", "to", "exitTime", "conditions"}, bad))
      return Fail(JsonPath(pointer, bad), "unknown member of a transition (expected from, to, exitTime or conditions)");
    // Resolves a required state name to its index. With allowAny, "AnyState" gives -1 and
    // succeeds, so callers must go by the return value and not by the sign of `out`. As a target,
    // "AnyState" falls through to Find and fails, because no state can have that name.
    auto stateName = [&](const char* key, bool allowAny, int& out) {
      const std::string at = JsonPath(pointer, key);
      if (!json.contains(key) || !json[key].is_string())
        return Fail(at, std::string("expected a state name") + (allowAny ? " or \"AnyState\"" : ""));
      const std::string name = json[key].get<std::string>();
      if (allowAny && name == kAnyState) {
        out = -1;
        return true;
      }
      out = Find(layer, name);
      if (out < 0) return Fail(at, "the layer has no state \"" + name + "\"");
      return true;
    };
    // After stateName succeeds, a negative value means any state; otherwise it is an index into
    // layer.states.
    int from = -1;
    Transition transition;
    if (!stateName("from", true, from) || !stateName("to", false, transition.to)) return false;
    if (json.contains("exitTime")) {
      // Kept apart from the time itself because 0 is a valid exitTime and also the field's
      // default.
      transition.hasExitTime = true;
      if (!Number(json, "exitTime", pointer, 0, true, transition.exitTime)) return false;
    }
    if (json.contains("conditions")) {
      const Json& list = json["conditions"];
      const std::string at = JsonPath(pointer, "conditions");
      if (!list.is_array()) return Fail(at, std::string("expected an array of conditions, found ") + JsonKind(list));
      for (std::size_t i = 0; i < list.size(); ++i) {
        Condition condition;
        if (!ReadCondition(list[i], JsonPath(at, i), condition)) return false;
        transition.conditions.push_back(condition);
      }
    }
    // Without either the transition would fire at once, every update, forever.
    if (!transition.hasExitTime && transition.conditions.empty())
      return Fail(pointer, "a transition needs an exitTime or at least one condition");
    (from < 0 ? layer.anyState : layer.states[static_cast<std::size_t>(from)].transitions).push_back(transition);
    return true;
  }

  // The type of the named parameter decides which other members are allowed and how the condition
  // is tested, so the parameter is resolved before the rest is checked. For example, "greater" on
  // a bool parameter is refused as an unknown member.
  bool ReadCondition(const Json& json, const std::string& pointer, Condition& condition) {
    if (!json.is_object()) return Fail(pointer, std::string("expected a condition object, found ") + JsonKind(json));
    if (!json.contains("parameter") || !json["parameter"].is_string())
      return Fail(JsonPath(pointer, "parameter"), "expected a parameter name");
    const std::string name = json["parameter"].get<std::string>();
    condition.parameter = _out.FindParameter(name);
    if (condition.parameter < 0) return Fail(JsonPath(pointer, "parameter"), "no parameter \"" + name + "\" is declared");
    const ParameterType type = _out._parameters[static_cast<std::size_t>(condition.parameter)].type;
    std::string bad;
    if (type == ParameterType::Trigger) {
      if (!Only(json, {"parameter"}, bad))
        return Fail(JsonPath(pointer, bad), "a trigger condition takes only its parameter");
      // Uses the same mode as a bool that must be true. Code that has to tell the two apart must
      // look at the parameter's type.
      condition.mode = ConditionMode::If;
    } else if (type == ParameterType::Bool) {
      if (!Only(json, {"parameter", "is"}, bad))
        return Fail(JsonPath(pointer, bad), "a bool condition takes its parameter and \"is\": true or false");
      bool wanted = true;
      if (json.contains("is")) {
        if (!json["is"].is_boolean())
          return Fail(JsonPath(pointer, "is"), std::string("expected a boolean, found ") + JsonKind(json["is"]));
        wanted = json["is"].get<bool>();
      }
      condition.mode = wanted ? ConditionMode::If : ConditionMode::IfNot;
    } else {
      if (!Only(json, {"parameter", "greater", "less"}, bad))
        return Fail(JsonPath(pointer, bad), "a float condition takes its parameter and \"greater\" or \"less\"");
      const bool greater = json.contains("greater");
      // The two flags are equal when both members are present or both are missing, so this one
      // comparison refuses either case. A range such as 0.1 to 0.5 takes two conditions, one with
      // each bound.
      if (greater == json.contains("less"))
        return Fail(pointer, "a float condition takes exactly one of \"greater\" and \"less\"");
      const char* key = greater ? "greater" : "less";
      const Json& value = json[key];
      if (!value.is_number() || !std::isfinite(value.get<float>()))
        return Fail(JsonPath(pointer, key), std::string("expected a number, found ") + JsonKind(value));
      condition.mode = greater ? ConditionMode::Greater : ConditionMode::Less;
      condition.threshold = value.get<float>();
    }
    return true;
  }

  // Turns a layer's bone names into bits by rig index. Without "bones" the layer keeps its default
  // mask with every bit set. If Body to LegR hold indices 0 to 6, ["ArmL", "ArmR"] sets bits 3 and
  // 4, giving 8 + 16 = 24.
  bool Mask(const Json& json, const std::string& pointer, Layer& layer) {
    if (!json.contains("bones")) return true;
    const Json& list = json["bones"];
    const std::string at = JsonPath(pointer, "bones");
    if (!list.is_array()) return Fail(at, std::string("expected an array of bone names, found ") + JsonKind(list));
    // Clears the all-bones default before adding names, so an empty array leaves a layer that
    // covers no bones. A name listed twice sets the same bit again and changes nothing.
    layer.boneMask = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string()) return Fail(JsonPath(at, i), "expected a bone name");
      const std::string name = list[i].get<std::string>();
      int bone = -1;
      // Searches without calling Bone, which would add an unknown name to the rig instead of
      // revealing it.
      for (std::size_t b = 0; b < _out._bones.size(); ++b)
        if (_out._bones[b] == name) bone = static_cast<int>(b);
      // A bone no motion poses would never be touched: most likely a misspelt name.
      if (bone < 0) return Fail(JsonPath(at, i), "no motion of the controller poses a bone \"" + name + "\"");
      // The shift is defined only for indices below 64, which is why Document checks the bone
      // count before it reads the masks. The 64-bit operand matters too: a plain int 1 could not
      // reach the upper bones.
      layer.boneMask |= uint64_t{1} << bone;
    }
    return true;
  }

  AnimatorController& _out;
  const StateBehaviourRegistry& _registry;
  std::string& _error;
};

// Builds the controller privately and shares it only as const, so animators can use one copy
// without changing it for each other. Either failure, in the JSON syntax or in the contents,
// returns nullptr with `error` already written.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& file, const std::string& text,
                                                                    const StateBehaviourRegistry& behaviours,
                                                                    std::string& error) {
  auto document = ParseJson(file, text, error);
  if (!document) return nullptr;
  auto controller = std::make_shared<AnimatorController>();
  controller->_file = file;
  Reader reader(*controller, behaviours, error);
  if (!reader.Document(*document)) return nullptr;
  return controller;
}

// Returns the index used by Condition::parameter and by motion blends, or -1. The Reader also
// calls it while the list is still growing, when it sees just the parameters read so far.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// An out-of-range layer and an unknown name both give -1. The index counts within that layer
// alone, so it has no meaning in another one.
int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
  const Layer& in = _layers[static_cast<std::size_t>(layer)];
  for (std::size_t i = 0; i < in.states.size(); ++i)
    if (in.states[i].name == name) return static_cast<int>(i);
  return -1;
}

// A JSON null clears the field and counts as success. On failure `out` keeps its previous value,
// since it is assigned only once the controller has loaded.
bool FieldTraits<std::shared_ptr<const AnimatorController>>::Load(const Json& json,
                                                                  std::shared_ptr<const AnimatorController>& out,
                                                                  FieldContext& context, const std::string& pointer) {
  if (json.is_null()) {
    out.reset();
    return true;
  }
  if (!json.is_string()) {
    context.Fail(pointer, std::string("expected the path of a controller asset, found ") + JsonKind(json));
    return false;
  }
  // Loading needs a running engine that has this subsystem. HasCurrent is asked first so that
  // Current is not called without an engine, and both gaps end in the same error.
  AnimationSystem* system = Engine::HasCurrent() ? Engine::Current().FindSubsystem<AnimationSystem>() : nullptr;
  if (!system) {
    context.Fail(pointer, "animation controllers are loaded by the engine's AnimationSystem, and it has none");
    return false;
  }
  std::string error;
  auto controller = system->LoadController(json.get<std::string>(), error);
  if (!controller) {
    // The inner error describes the asset's own file, so it is wrapped with the path and reported
    // at the place that refers to it.
    context.Fail(pointer, "the controller \"" + json.get<std::string>() + "\" cannot be loaded: " + error);
    return false;
  }
  out = std::move(controller);
  return true;
}

}  // namespace Platform
