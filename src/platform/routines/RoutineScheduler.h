#pragma once

#include <cstdint>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

// The engine's running routines, resumed at their steps of the frame.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour& owner);

  // Resumes routines whose wait is over: the fixed-step ones after each fixed step, the rest after
  // the frame hooks.
  void ResumeFixedStep();
  void ResumeFrame();

  std::size_t runningCount() const;

 private:
  struct Entry {
    Routine::Handle handle;
    Behaviour* owner;
    uint64_t id;
    bool stopped;
    bool executing;  // on the stack now: destroyed only once it suspends
  };

  bool Due(const Routine::promise_type& promise, bool fixedStep) const;
  void Resume(std::size_t index);
  void Compact();

  std::vector<Entry> _entries;
  uint64_t _nextId = 1;
  int _depth = 0;         // nesting of resume passes, so compaction waits for the outermost
};

}  // namespace Platform
