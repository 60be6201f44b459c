/*
 * Passes a behaviour's requests on to its engine, which holds the routines and delayed calls; the
 * behaviour itself keeps only its flags.
 */
#include "platform/scene/Behaviour.h"

#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

namespace {
// Goes through the owning object, so the behaviour must already be attached.
Engine& EngineOf(const Behaviour& behaviour) { return behaviour.sceneObject().scene().engine(); }
}  // namespace

void Behaviour::SetEnabled(bool value) {
  // Setting the same value again sends no notice, so hooks see real changes only.
  if (_enabled == value) return;
  _enabled = value;
  // The flag is already changed here, because the engine reads it to choose between enabling and
  // disabling.
  EngineOf(*this).NotifyEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return _enabled && sceneObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // Routines are stopped when their object becomes inactive, so one started afterwards would miss
  // that stop.
  QC_ASSERT(sceneObject().activeInHierarchy(),
            "StartRoutine on a behaviour whose object is inactive: activate the object first");
  return EngineOf(*this).routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { EngineOf(*this).routines().Stop(handle); }
void Behaviour::StopAllRoutines() { EngineOf(*this).routines().StopAll(*this); }

void Behaviour::InvokeMethod(Method method, float delaySeconds) {
  EngineOf(*this).AddDelayedCall(*this, method, delaySeconds);
}
bool Behaviour::IsInvokingMethod(Method method) const { return EngineOf(*this).HasDelayedCall(*this, method); }
void Behaviour::CancelInvokeMethod(Method method) { EngineOf(*this).CancelDelayedCalls(*this, method, false); }
// With the last argument true the method is not compared, so nullptr stands for no particular one.
void Behaviour::CancelAllInvokes() { EngineOf(*this).CancelDelayedCalls(*this, nullptr, true); }

}  // namespace Platform
