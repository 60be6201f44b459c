#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/scene/Component.h"

namespace Platform {

class Collider;
class Routine;
class Engine;

// Identifies a running routine so that it can be stopped early.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// A component with hooks. Frame hooks run only while `enabled` and the object is active in the
// hierarchy; see Engine for the order within a frame.
class Behaviour : public Component {
 public:
  bool enabled() const { return _enabled; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Runs `routine` now until its first wait, then on the engine's schedule. It ends with the
  // behaviour's destruction or its object's deactivation.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls `method` on this behaviour after `delaySeconds` of game time, unless the behaviour is
  // destroyed first.
  template <class T>
  void Invoke(void (T::*method)(), float delaySeconds) {
    InvokeMethod(AsMethod(method), delaySeconds);
  }
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsInvokingMethod(AsMethod(method));
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelInvokeMethod(AsMethod(method));
  }
  void CancelAllInvokes();

  using Method = void (Behaviour::*)();

 protected:
  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnVolumeEntered(Collider& /*other*/) {}
  virtual void OnVolumeExited(Collider& /*other*/) {}

 public:
  // Lifecycle bookkeeping, read by the engine.
  bool created() const { return _created; }
  bool started() const { return _started; }

 private:
  friend class Engine;
  friend class SceneObject;

  // Overridable like the hooks above. These do nothing but note that they ran, and the engine then
  // leaves the behaviour out of that pass; they are private so that no override can call them and
  // be taken for one that does nothing.
  virtual void OnFrame() { _emptyHooks |= kEmptyFrame; }
  virtual void OnLateFrame() { _emptyHooks |= kEmptyLateFrame; }

  template <class T>
  static Method AsMethod(void (T::*method)()) {
    static_assert(std::is_base_of_v<Behaviour, T>, "Invoke takes a member function of a behaviour");
    return static_cast<Method>(method);
  }
  void InvokeMethod(Method method, float delaySeconds);
  bool IsInvokingMethod(Method method) const;
  void CancelInvokeMethod(Method method);

  static constexpr uint8_t kEmptyFrame = 1;
  static constexpr uint8_t kEmptyLateFrame = 2;

  bool _enabled = true;
  uint8_t _emptyHooks = 0;
  bool _created = false;
  bool _started = false;
  bool _enableNotified = false;  // OnEnable was called without a matching OnDisable yet.
};

}  // namespace Platform
