#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/scene/Engine.h"

namespace Platform {

class Animator;

// The engine's animation: the state behaviour types controllers may name, the controller assets
// (each file read once), and the update of every running animator at step 6 of the frame, in the
// order they were switched on.
class AnimationSystem final : public Subsystem {
 public:
  StateBehaviourRegistry& behaviours() { return _behaviours; }

  // The controller in `file` (a path below the current engine's assets folder); nullptr with
  // `error` naming the file, the JSON path and the fault.
  std::shared_ptr<const AnimatorController> LoadController(const std::string& file, std::string& error);

  void OnAnimate(float seconds) override;

  // Called by Animator.
  void Add(Animator& animator);
  void Remove(Animator& animator);

 private:
  StateBehaviourRegistry _behaviours;
  std::map<std::string, std::shared_ptr<const AnimatorController>> _controllers;
  std::vector<Animator*> _animators;
  bool _updating = false;
  bool _removedWhileUpdating = false;
};

}  // namespace Platform
