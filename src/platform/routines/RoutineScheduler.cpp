/*
 * Owns the coroutine frames of started routines and resumes them when their waits end. Start runs
 * a routine to its first wait, where ArmWait notes in the promise what it waits for;
 * ResumeFixedStep and ResumeFrame later ask Due about each entry and pass the ready ones to
 * Resume. Entries are only marked stopped while a pass is running, and Compact removes them once
 * `_depth` is back at 0.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace Platform {

namespace Detail {

void ArmWait(Routine::promise_type& promise, RoutineWait wait, double seconds) {
  const TimeState& clocks = Engine::Current().time();
  promise.wait = wait;
  switch (wait) {
    case RoutineWait::Seconds:
      promise.wakeAt = clocks.time + seconds;
      // The frame is noted as well as the time, so even a wait of 0 seconds armed in frame 10 is
      // not due before frame 11.
      promise.wakeAfter = static_cast<uint64_t>(clocks.frameCount);
      break;
    case RoutineWait::SecondsRealtime:
      promise.wakeAt = clocks.realtimeSinceStartup + seconds;
      promise.wakeAfter = static_cast<uint64_t>(clocks.frameCount);
      break;
    case RoutineWait::FixedStep:
      promise.wakeAfter = clocks.fixedStepCount;
      break;
    case RoutineWait::NextFrame:
      promise.wakeAfter = static_cast<uint64_t>(clocks.frameCount);
      break;
    case RoutineWait::None:
      break;
  }
}

}  // namespace Detail

RoutineScheduler::~RoutineScheduler() {
  for (Entry& entry : _entries)
    if (entry.handle) entry.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  // An empty routine gets the handle with id 0, which matches no entry because ids start at 1.
  if (!handle) return {};
  uint64_t id = _nextId++;
  _entries.push_back({handle, &owner, id, false, false});
  // Raised so that a Stop or a nested Start inside the routine cannot compact the list and shift
  // the index Resume is using.
  ++_depth;
  Resume(_entries.size() - 1);
  --_depth;
  if (_depth == 0) Compact();
  return RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (Entry& entry : _entries) {
    if (entry.id != handle.id || entry.stopped) continue;
    entry.stopped = true;
    // A routine that stops itself is still on the stack; it is destroyed once it suspends.
    if (!entry.executing && entry.handle) {
      entry.handle.destroy();
      entry.handle = {};
    }
  }
  if (_depth == 0) Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (Entry& entry : _entries) {
    if (entry.owner != &owner || entry.stopped) continue;
    entry.stopped = true;
    if (!entry.executing && entry.handle) {
      entry.handle.destroy();
      entry.handle = {};
    }
  }
  if (_depth == 0) Compact();
}

bool RoutineScheduler::Due(const Routine::promise_type& promise, bool fixedStep) const {
  const TimeState& clocks = Engine::Current().time();
  auto frame = static_cast<uint64_t>(clocks.frameCount);
  switch (promise.wait) {
    case RoutineWait::FixedStep:
      // Strictly greater: a wait armed at step count 7 is due once the count is 8.
      return fixedStep && clocks.fixedStepCount > promise.wakeAfter;
    case RoutineWait::NextFrame:
      return !fixedStep && frame > promise.wakeAfter;
    case RoutineWait::Seconds:
      return !fixedStep && frame > promise.wakeAfter && clocks.time >= promise.wakeAt;
    case RoutineWait::SecondsRealtime:
      return !fixedStep && frame > promise.wakeAfter && clocks.realtimeSinceStartup >= promise.wakeAt;
    case RoutineWait::None:
      return false;
  }
  return false;
}

void RoutineScheduler::Resume(std::size_t index) {
  Entry& entry = _entries[index];
  Routine::Handle handle = entry.handle;
  entry.executing = true;
  // Cleared so that a pass nested inside this routine does not find it due and resume it again.
  handle.promise().wait = RoutineWait::None;
  // The routine may start or stop routines: `entry` may move, but indices hold until compaction,
  // which waits for the outermost pass.
  handle.resume();
  Entry& after = _entries[index];
  after.executing = false;
  // A finished routine stays suspended at its end, so its frame must be destroyed here.
  if (after.stopped || handle.done()) {
    handle.destroy();
    after.handle = {};
    after.stopped = true;
  }
}

void RoutineScheduler::ResumeFixedStep() {
  ++_depth;
  // The size is read each time, so routines started during the pass are visited too, but their
  // waits were armed at the current count and are not due yet.
  for (std::size_t i = 0; i < _entries.size(); ++i)
    if (!_entries[i].stopped && Due(_entries[i].handle.promise(), true)) Resume(i);
  --_depth;
  if (_depth == 0) Compact();
}

void RoutineScheduler::ResumeFrame() {
  ++_depth;
  for (std::size_t i = 0; i < _entries.size(); ++i)
    if (!_entries[i].stopped && Due(_entries[i].handle.promise(), false)) Resume(i);
  --_depth;
  if (_depth == 0) Compact();
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped; }));
}

// Removing entries shifts indices, so this runs only at depth 0. The remaining routines keep their
// starting order.
void RoutineScheduler::Compact() {
  _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.stopped; }),
                 _entries.end());
}

}  // namespace Platform
