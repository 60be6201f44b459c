#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/JsonFile.h"

namespace Platform {

class AnimationRig;

// What a state shows: a procedural pose of the unit's rig from the state's normalised time and the
// controller's parameters, so characters built from primitive meshes animate without clip files.
//
// Bones, by the names of the child objects they move:
//   characters: "Body" (the hips, parent of the rest), "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"
//   the lift:   "DoorL", "DoorR" (rest: open), "Cabin"
// Motions (the "type" of a state's "motion"; a plain string names the type with its defaults):
//   "none"    poses nothing
//   "idle"    breathing                         {"breath": 0.02}
//   "walk"    walk and run cycle, blended by a float parameter from standing (0) through walking
//             ("walkAt", 0.5) to running ("runAt", 1); without "blend" it walks
//                                               {"blend": "speed", "walkAt": 0.5, "runAt": 1,
//                                                "stride": 30, "runStride": 50}
//   "attack"  a strike with the right arm, or a shot ("style": "strike" | "shoot")
//   "ready"   crouched guard with both arms raised
//   "death"   a fall onto the back, held at the end
//   "lift"    the doors slide shut, then the cabin climbs {"doorTravel": 0.6, "climb": 4}
class Motion {
 public:
  virtual ~Motion() = default;
  // `phase` is the normalised time within one play: [0, 1) for a looping state, clamped to [0, 1]
  // otherwise. `parameters` holds the controller's parameter values by index.
  virtual void Pose(AnimationRig& rig, float phase, const std::vector<float>& parameters) const = 0;

  // What a motion needs from the controller being read.
  class Builder {
   public:
    virtual ~Builder() = default;
    // The rig index of a bone name, added to the controller's bones on first use.
    virtual int Bone(const std::string& name) = 0;
    // The index of a float parameter, or -1.
    virtual int FloatParameter(const std::string& name) const = 0;
  };

  // Reads a state's "motion" at `pointer` of `file`; nullptr with `error` on a fault.
  static std::unique_ptr<Motion> Parse(const Json& json, Builder& builder, const std::string& file,
                                       const std::string& pointer, std::string& error);
};

}  // namespace Platform
