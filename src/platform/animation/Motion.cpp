/*
 * Computes animation poses from formulas instead of keyframes. Motion::Parse checks a motion's
 * name and options, then builds one of the classes here, whose constructor asks the Builder for
 * the rig indices of its bones. After that a motion does not change: Pose derives offsets and
 * turns from the phase, and for a walk also from a parameter value, and writes them to the rig.
 * One object can therefore serve several rigs, with no playback state kept in it.
 */
#include "platform/animation/Motion.h"

#include <cmath>
#include <initializer_list>

#include "platform/animation/AnimationRig.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace Platform {

namespace {

// One full turn in radians, so sin and cos of kTau * phase complete one cycle as the phase goes
// from 0 to 1 and a looping state joins without a jump.
constexpr float kTau = 2.0f * Mathf::kPi;

float Ease(float t) { return Mathf::SmoothStep(0.0f, 1.0f, t); }
// Eases from 0 at `from` to 1 at `to`, flat outside.
float Window(float phase, float from, float to) { return Ease((phase - from) / (to - from)); }
Quaternion Turn(float pitch, float yaw = 0, float roll = 0) { return Quaternion::Euler(pitch, yaw, roll); }

// A character's bones. Pitch is about the bone's X axis: a negative pitch swings a hanging limb
// forward; a positive one tips the body forward.
struct Humanoid {
  // Rig indices, not bones. The Builder returns the same index for the same name, so the humanoid
  // motions of one controller agree on them and can follow one another on a rig.
  int body, torso, head, armL, armR, legL, legR;

  // Asks for the full set even when a motion poses just some of it, as ReadyMotion does. Members
  // are initialized in the order they are declared, which also fixes the order in which new bones
  // receive indices.
  explicit Humanoid(Motion::Builder& builder)
      : body(builder.Bone("Body")),
        torso(builder.Bone("Torso")),
        head(builder.Bone("Head")),
        armL(builder.Bone("ArmL")),
        armR(builder.Bone("ArmR")),
        legL(builder.Bone("LegL")),
        legR(builder.Bone("LegR")) {}
};

// Gives "none" a real object, because a null result from Motion::Parse means an error. Its Pose
// leaves the rig untouched.
class NoMotion final : public Motion {
 public:
  void Pose(AnimationRig&, float, const std::vector<float>&) const override {}
};

class IdleMotion final : public Motion {
 public:
  IdleMotion(Builder& builder, float breath) : _bones(builder), _breath(breath) {}
  // The body rises from 0 to the full breath at phase 0.5 and sinks again, never going below its
  // rest height. The other bones sway with s: at phase 0.25 the torso pitches 1.5, the head yaws 4
  // and the arms roll out to -5 and 5.
  void Pose(AnimationRig& rig, float phase, const std::vector<float>&) const override {
    const float s = std::sin(kTau * phase);
    rig.Pose(_bones.body, Vector3(0, _breath * (0.5f - 0.5f * std::cos(kTau * phase)), 0), Quaternion::Identity());
    rig.Pose(_bones.torso, Vector3::Zero(), Turn(1.5f * s));
    rig.Pose(_bones.head, Vector3::Zero(), Turn(0, 4.0f * s));
    rig.Pose(_bones.armL, Vector3::Zero(), Turn(0, 0, -3.0f - 2.0f * s));
    rig.Pose(_bones.armR, Vector3::Zero(), Turn(0, 0, 3.0f + 2.0f * s));
  }

 private:
  Humanoid _bones;
  float _breath;
};

// One cycle that blends from standing through walking to running as a parameter grows. With the
// default options, a value of 0.75 gives walk 1 and run 0.5, so the stride is 30 + 20 * 0.5 = 40,
// the arm swing 40 * 0.9 = 36 and the lean 3 + 4.5 = 7.5.
class WalkMotion final : public Motion {
 public:
  WalkMotion(Builder& builder, int blend, float walkAt, float runAt, float stride, float runStride)
      : _bones(builder), _blend(blend), _walkAt(walkAt), _runAt(runAt), _stride(stride), _runStride(runStride) {}

  void Pose(AnimationRig& rig, float phase, const std::vector<float>& parameters) const override {
    // `parameters` must be in the controller's declaration order, as _blend is an index into it.
    // Without a blend the value is walkAt itself, which gives walk 1 and run 0: a plain walk.
    const float value = _blend >= 0 ? parameters[static_cast<std::size_t>(_blend)] : _walkAt;
    // Parse keeps walkAt at 0.001 or more, so the division is defined. Values below zero clamp to
    // standing still.
    const float walk = Mathf::Clamp01(value / _walkAt);
    // Parse allows runAt to equal walkAt. The test avoids a division by zero then, and the motion
    // stays a walk however large the value is.
    const float run = _runAt > _walkAt ? Mathf::Clamp01((value - _walkAt) / (_runAt - _walkAt)) : 0.0f;
    const float stride = _stride * walk + (_runStride - _stride) * run;
    const float arms = stride * (0.8f + 0.2f * run);
    const float bob = 0.03f * walk + 0.03f * run;
    const float lean = 3.0f * walk + 9.0f * run;
    const float s = std::sin(kTau * phase);
    // Fades out as walking sets in: at value 0 the stride, bob and lean are all zero and this
    // breathing is the motion that remains.
    const float breath = 0.02f * (1.0f - walk) * (0.5f - 0.5f * std::cos(kTau * phase));
    // Legs pass under the body at s = 0, where it rides highest.
    rig.Pose(_bones.body, Vector3(0, breath - bob * std::fabs(s), 0), Quaternion::Identity());
    rig.Pose(_bones.torso, Vector3::Zero(), Turn(lean, 4.0f * walk * s));
    // Each arm swings against the leg on its own side. At phase 0.25 the left leg is fully forward
    // and the left arm fully back.
    rig.Pose(_bones.legL, Vector3::Zero(), Turn(-stride * s));
    rig.Pose(_bones.legR, Vector3::Zero(), Turn(stride * s));
    rig.Pose(_bones.armL, Vector3::Zero(), Turn(arms * s, 0, -3.0f));
    rig.Pose(_bones.armR, Vector3::Zero(), Turn(-arms * s, 0, 3.0f));
  }

 private:
  Humanoid _bones;
  int _blend;
  float _walkAt, _runAt, _stride, _runStride;
};

class AttackMotion final : public Motion {
 public:
  // Both styles share the class and the same bones; the flag picks the branch in Pose.
  AttackMotion(Builder& builder, bool shoot) : _bones(builder), _shoot(shoot) {}

  void Pose(AnimationRig& rig, float phase, const std::vector<float>&) const override {
    if (_shoot) {
      // Arm levelled at the target, kicked up by the shot and settling back.
      const float recoil = phase < 0.25f ? 1.0f - Ease(phase / 0.25f) : 0.0f;
      // The arm starts at -110 when the phase is 0 and settles to -90 by 0.25, then holds there
      // for the rest of the state.
      rig.Pose(_bones.armR, Vector3::Zero(), Turn(-90.0f - 20.0f * recoil));
      rig.Pose(_bones.armL, Vector3::Zero(), Turn(-70.0f, 0, 20.0f));
      rig.Pose(_bones.torso, Vector3::Zero(), Turn(-4.0f * recoil, -10.0f));
      // The shot poses the arms and torso alone and leaves the body, head and legs as they are on
      // the rig, so other layers or earlier poses show through there.
      return;
    }
    // Wind up overhead, cut down and across, recover.
    const float windUp = Window(phase, 0.0f, 0.3f);
    const float cut = Window(phase, 0.3f, 0.45f);
    const float recover = Window(phase, 0.55f, 1.0f);
    const float arm = (-160.0f * windUp + 120.0f * cut) * (1.0f - recover);
    const float twist = (-25.0f * windUp + 45.0f * cut) * (1.0f - recover);
    const float lunge = 0.15f * cut * (1.0f - recover);
    rig.Pose(_bones.armR, Vector3::Zero(), Turn(arm));
    rig.Pose(_bones.torso, Vector3::Zero(), Turn(10.0f * cut * (1.0f - recover), twist));
    rig.Pose(_bones.body, Vector3(0, -0.05f * cut * (1.0f - recover), lunge), Quaternion::Identity());
    rig.Pose(_bones.legL, Vector3::Zero(), Turn(-25.0f * cut * (1.0f - recover)));
    rig.Pose(_bones.legR, Vector3::Zero(), Turn(15.0f * cut * (1.0f - recover)));
  }

 private:
  Humanoid _bones;
  bool _shoot;
};

class ReadyMotion final : public Motion {
 public:
  explicit ReadyMotion(Builder& builder) : _bones(builder) {}
  // A crouch held still apart from the bounce: the body moves between -0.115 and -0.085, and the
  // phase changes nothing else.
  void Pose(AnimationRig& rig, float phase, const std::vector<float>&) const override {
    const float bounce = 0.015f * std::sin(kTau * phase);
    rig.Pose(_bones.body, Vector3(0, -0.1f + bounce, 0), Quaternion::Identity());
    rig.Pose(_bones.torso, Vector3::Zero(), Turn(15.0f));
    rig.Pose(_bones.armL, Vector3::Zero(), Turn(-60.0f, 0, -15.0f));
    rig.Pose(_bones.armR, Vector3::Zero(), Turn(-60.0f, 0, 15.0f));
    rig.Pose(_bones.legL, Vector3::Zero(), Turn(-20.0f));
    rig.Pose(_bones.legR, Vector3::Zero(), Turn(10.0f));
  }

 private:
  Humanoid _bones;
};

class DeathMotion final : public Motion {
 public:
  explicit DeathMotion(Builder& builder) : _bones(builder) {}
  // Runs one way, from upright at phase 0 to tipped back by 90 at phase 1, so a state using it
  // should not loop: the figure would jump upright again at the end of each pass.
  void Pose(AnimationRig& rig, float phase, const std::vector<float>&) const override {
    const float fall = Ease(phase);
    rig.Pose(_bones.body, Vector3(0, -0.6f * fall, -0.2f * fall), Turn(-90.0f * fall));
    rig.Pose(_bones.head, Vector3::Zero(), Turn(-20.0f * fall));
    rig.Pose(_bones.armL, Vector3::Zero(), Turn(0, 0, -70.0f * fall));
    rig.Pose(_bones.armR, Vector3::Zero(), Turn(0, 0, 70.0f * fall));
    rig.Pose(_bones.legL, Vector3::Zero(), Turn(-10.0f * fall));
    rig.Pose(_bones.legR, Vector3::Zero(), Turn(10.0f * fall));
  }

 private:
  Humanoid _bones;
};

// Closes two doors and then raises a cabin. The doors move along X in opposite directions by the
// same distance, so a negative doorTravel swaps their directions, and a negative climb lowers the
// cabin.
class LiftMotion final : public Motion {
 public:
  LiftMotion(Builder& builder, float doorTravel, float climb)
      : _doorL(builder.Bone("DoorL")), _doorR(builder.Bone("DoorR")), _cabin(builder.Bone("Cabin")),
        _doorTravel(doorTravel), _climb(climb) {}
  void Pose(AnimationRig& rig, float phase, const std::vector<float>&) const override {
    // The doors finish at phase 0.4 and the cabin starts at 0.5. Keep this gap when changing the
    // windows, or the cabin will move while the doors are still closing.
    const float shut = Window(phase, 0.0f, 0.4f);
    const float rise = Window(phase, 0.5f, 1.0f);
    rig.Pose(_doorL, Vector3(_doorTravel * shut, 0, 0), Quaternion::Identity());
    rig.Pose(_doorR, Vector3(-_doorTravel * shut, 0, 0), Quaternion::Identity());
    rig.Pose(_cabin, Vector3(0, _climb * rise, 0), Quaternion::Identity());
  }

 private:
  int _doorL, _doorR, _cabin;
  float _doorTravel, _climb;
};

// Reads a motion's options, refusing members the type does not have.
class Options {
 public:
  // Keeps references to its arguments, so it must not outlive the Motion::Parse call that creates
  // it.
  Options(const Json& json, const std::string& file, const std::string& pointer, std::string& error)
      : _json(json), _file(file), _pointer(pointer), _error(error) {}

  // A motion written as a plain string has no members and passes. "type" is skipped because every
  // object form carries it. The list of allowed names is gathered along the way for the error
  // text.
  bool Only(const char* type, std::initializer_list<const char*> allowed) {
    if (!_json.is_object()) return true;
    for (const auto& item : _json.items()) {
      if (item.key() == "type") continue;
      bool known = false;
      std::string list;
      for (const char* name : allowed) {
        known = known || item.key() == name;
        list += (list.empty() ? "" : ", ") + std::string(name);
      }
      if (!known) {
        _error = ContentError(_file, JsonPath(_pointer, item.key()),
                              std::string("unknown member of a \"") + type + "\" motion (expected " +
                                  (list.empty() ? std::string("none") : list) + ")");
        return false;
      }
    }
    return true;
  }

  // Both bounds are inclusive. A missing option succeeds and leaves `out` as it was, so callers
  // put the default there first.
  bool Number(const char* key, float& out, float min, float max) {
    if (!_json.is_object() || !_json.contains(key)) return true;
    const Json& value = _json[key];
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused as well.
    if (!value.is_number() || !(value.get<float>() >= min && value.get<float>() <= max)) {
      _error = ContentError(_file, JsonPath(_pointer, key),
                            "expected a number from " + Text(min) + " to " + Text(max) + ", found " +
                                (value.is_number() ? Text(value.get<float>()) : std::string(JsonKind(value))));
      return false;
    }
    out = value.get<float>();
    return true;
  }

  // `present` tells an absent option from one that was given; a missing one leaves `out` unchanged
  // and is no error.
  bool String(const char* key, std::string& out, bool& present) {
    present = _json.is_object() && _json.contains(key);
    if (!present) return true;
    const Json& value = _json[key];
    if (!value.is_string()) {
      _error = ContentError(_file, JsonPath(_pointer, key), std::string("expected a string, found ") + JsonKind(value));
      return false;
    }
    out = value.get<std::string>();
    return true;
  }

  // For checks made after the options are read, such as runAt against walkAt. It only records the
  // error, and the caller still has to return nullptr.
  void Fail(const char* key, const std::string& what) { _error = ContentError(_file, JsonPath(_pointer, key), what); }

 private:
  // Shortens numbers for messages: "0.001000" becomes "0.001", and "100.000000" loses its zeros
  // and then the point to become "100".
  static std::string Text(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
  const Json& _json;
  const std::string& _file;
  const std::string& _pointer;
  std::string& _error;
};

}  // namespace

// Accepts "idle" and {"type": "idle"} alike. Options are checked before the motion is built, and
// bones are registered during building, so a refused motion adds none to the Builder. A new motion
// needs its own branch here and its name in the final error text.
std::unique_ptr<Motion> Motion::Parse(const Json& json, Builder& builder, const std::string& file,
                                      const std::string& pointer, std::string& error) {
  std::string type;
  if (json.is_string()) {
    type = json.get<std::string>();
  } else if (json.is_object()) {
    if (!json.contains("type") || !json["type"].is_string()) {
      error = ContentError(file, JsonPath(pointer, "type"), "expected the motion's type as a string");
      return nullptr;
    }
    type = json["type"].get<std::string>();
  } else {
    error = ContentError(file, pointer,
                         std::string("expected a motion (a type name or an object with a \"type\"), found ") +
                             JsonKind(json));
    return nullptr;
  }
  // An unknown name is reported where it was written: at the "type" member of an object, or at the
  // motion itself for a plain string.
  const std::string typePointer = json.is_object() ? JsonPath(pointer, "type") : pointer;
  Options options(json, file, pointer, error);

  if (type == "none") {
    if (!options.Only("none", {})) return nullptr;
    return std::make_unique<NoMotion>();
  }
  if (type == "idle") {
    float breath = 0.02f;
    if (!options.Only("idle", {"breath"}) || !options.Number("breath", breath, 0, 1)) return nullptr;
    return std::make_unique<IdleMotion>(builder, breath);
  }
  if (type == "walk") {
    float walkAt = 0.5f, runAt = 1.0f, stride = 30.0f, runStride = 50.0f;
    std::string blend;
    bool hasBlend = false;
    // The chain stops at the first bad option, so one error is reported. The lower limit of 0.001
    // on walkAt protects the division in WalkMotion::Pose.
    if (!options.Only("walk", {"blend", "walkAt", "runAt", "stride", "runStride"}) ||
        !options.String("blend", blend, hasBlend) || !options.Number("walkAt", walkAt, 1e-3f, 100) ||
        !options.Number("runAt", runAt, 1e-3f, 100) || !options.Number("stride", stride, 0, 90) ||
        !options.Number("runStride", runStride, 0, 90))
      return nullptr;
    int parameter = -1;
    if (hasBlend) {
      // Needs the parameters to be known to the Builder already. The result is kept in the motion
      // as an index, so the name is not looked up again while posing.
      parameter = builder.FloatParameter(blend);
      if (parameter < 0) {
        options.Fail("blend", "expected the name of a float parameter, found \"" + blend + "\"");
        return nullptr;
      }
    }
    // Compares the final values, defaults included: a walkAt of 1.5 with no runAt fails here,
    // because runAt is still 1.
    if (runAt < walkAt) {
      options.Fail("runAt", "expected runAt at or above walkAt");
      return nullptr;
    }
    return std::make_unique<WalkMotion>(builder, parameter, walkAt, runAt, stride, runStride);
  }
  if (type == "attack") {
    std::string style = "strike";
    bool hasStyle = false;
    // hasStyle is not needed afterwards, since an absent style simply stays "strike".
    if (!options.Only("attack", {"style"}) || !options.String("style", style, hasStyle)) return nullptr;
    if (style != "strike" && style != "shoot") {
      options.Fail("style", "expected \"strike\" or \"shoot\", found \"" + style + "\"");
      return nullptr;
    }
    return std::make_unique<AttackMotion>(builder, style == "shoot");
  }
  if (type == "ready") {
    if (!options.Only("ready", {})) return nullptr;
    return std::make_unique<ReadyMotion>(builder);
  }
  if (type == "death") {
    if (!options.Only("death", {})) return nullptr;
    return std::make_unique<DeathMotion>(builder);
  }
  if (type == "lift") {
    float doorTravel = 0.6f, climb = 4.0f;
    if (!options.Only("lift", {"doorTravel", "climb"}) || !options.Number("doorTravel", doorTravel, -100, 100) ||
        !options.Number("climb", climb, -1000, 1000))
      return nullptr;
    return std::make_unique<LiftMotion>(builder, doorTravel, climb);
  }
  // Reached when no branch above matched, as each of them returns.
  error = ContentError(file, typePointer,
                       "unknown motion \"" + type + "\" (expected none, idle, walk, attack, ready, death or lift)");
  return nullptr;
}

}  // namespace Platform
