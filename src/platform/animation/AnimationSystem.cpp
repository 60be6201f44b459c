/*
 * Loads controllers on request and drives the animators registered through Add and Remove. Each
 * animator's _system pointer records its membership, and OnAnimate walks the list while callbacks
 * may change it. For that reason removals during the walk only blank their entry, and the list is
 * compacted afterwards.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/content/JsonFile.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

std::shared_ptr<const AnimatorController> AnimationSystem::LoadController(const std::string& file,
                                                                          std::string& error) {
  auto cached = _controllers.find(file);
  // Only successful parses are stored, so a file that failed is read again on the next request.
  if (cached != _controllers.end()) return cached->second;
  if (std::string fault = AssetPathFault(file); !fault.empty()) {
    error = fault;
    return nullptr;
  }
  auto text = ReadTextFile(Engine::Current().assetsRoot() + "/" + file, error);
  if (!text) {
    error = file + ": " + error;
    return nullptr;
  }
  auto controller = AnimatorController::Parse(file, *text, _behaviours, error);
  if (controller) _controllers.emplace(file, controller);
  return controller;
}

void AnimationSystem::Add(Animator& animator) {
  // Keeps an animator from being listed, and so updated, twice per frame.
  if (animator._system == this) return;
  animator._system = this;
  _animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  if (animator._system != this) return;
  animator._system = nullptr;
  auto at = std::find(_animators.begin(), _animators.end(), &animator);
  if (at == _animators.end()) return;
  // An entry callback may switch off another animator while the list is being walked.
  if (_updating) {
    *at = nullptr;
    _removedWhileUpdating = true;
  } else {
    _animators.erase(at);
  }
}

void AnimationSystem::OnAnimate(float seconds) {
  _updating = true;
  // Animators switched on by a callback start with the next frame.
  const std::size_t count = _animators.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read by index, since an Add from a callback may reallocate the vector. Entries below count
    // stay in place because Remove does not shrink the list during the walk.
    Animator* animator = _animators[i];
    if (animator && animator->isActiveAndEnabled()) animator->Update(seconds);
  }
  _updating = false;
  if (_removedWhileUpdating) {
    _removedWhileUpdating = false;
    _animators.erase(std::remove(_animators.begin(), _animators.end(), nullptr), _animators.end());
  }
}

}  // namespace Platform
