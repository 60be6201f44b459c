/*
 * Runs an engine on a clock that moves only when told to, feeding it pointer input before each
 * frame.
 */
#include "platform/runner/HeadlessRunner.h"

#include <cmath>

#include "platform/storage/WallClock.h"

namespace Platform {

namespace {
// 2026-01-01T00:00:00Z.
constexpr int64_t kHeadlessWallClockMs = 1767225600000;
}  // namespace

HeadlessRunner::HeadlessRunner(Options options) : _frameSeconds(options.frameSeconds) {
  auto clock = std::make_unique<SimulatedClock>();
  // Kept as a plain pointer because the engine's settings take ownership of the clock below.
  _clock = clock.get();
  EngineSettings settings;
  settings.assetsRoot = options.assetsRoot;
  settings.seed = options.seed;
  settings.dataDir = options.dataDir;
  // Headless runs repeat exactly: calendar time stands still at a fixed instant.
  settings.wallClock = std::make_unique<FixedWallClock>(kHeadlessWallClockMs);
  settings.clock = std::move(clock);
  _engine = std::make_unique<Engine>(std::move(settings));
}

void HeadlessRunner::Step(float frameSeconds) {
  // The script runs first so that a pointer it sets counts in this very frame, whose number is one
  // above the last.
  if (_script) _script(_engine->time().frameCount + 1, *this);
  _engine->pointer().Feed(_pointerDown, _pointerAt);
  _clock->Advance(frameSeconds);
  _engine->Step();
}

void HeadlessRunner::StepSeconds(float seconds) {
  // The small allowance keeps float error from adding a frame: 30.00001 frames become 30, but 30.5
  // become 31.
  auto frames = static_cast<int>(std::ceil(seconds / _frameSeconds - 1e-4f));
  StepFrames(frames);
}

}  // namespace Platform
