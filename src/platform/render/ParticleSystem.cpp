/*
 * Simulates particles in a pre-sized array whose first `_count` entries are the live ones. Play
 * resets the clock and turns emission on; each late frame Simulate first ages and moves the live
 * particles, then emits what fell due during the step, so a new particle is not moved twice. Emit
 * appends behind the last live particle and a death moves the last one into the gap, so indices
 * are not stable between steps. Colour and size are not stored per frame: ColorAt and SizeAt work
 * them out from a particle's age when asked.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/TextureLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Platform {

namespace {
// Each system draws from its own generator so effects never shift the game's random sequence; the
// seeds follow creation order, so a seeded run still repeats exactly.
uint64_t gSystemsCreated = 0;
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::Fields(FieldList<ParticleSystem>& f) {
  f("duration", &ParticleSystem::duration)("loop", &ParticleSystem::loop)("playOnCreate", &ParticleSystem::playOnCreate)(
      "startLifetime", &ParticleSystem::startLifetime)("startSpeed", &ParticleSystem::startSpeed)(
      "startSize", &ParticleSystem::startSize)("startColor", &ParticleSystem::startColor)(
      "sizeOverLifetime", &ParticleSystem::sizeOverLifetime)("colorOverLifetime", &ParticleSystem::colorOverLifetime)(
      "gravity", &ParticleSystem::gravity)("spread", &ParticleSystem::spread)("shapeRadius", &ParticleSystem::shapeRadius)(
      "rate", &ParticleSystem::rate)("burstTimes", &ParticleSystem::burstTimes)(
      "burstCounts", &ParticleSystem::burstCounts)("maxParticles", &ParticleSystem::maxParticles)(
      "randomness", &ParticleSystem::randomness)("texture", &ParticleSystem::texture);
}

void ParticleSystem::OnCreate() {
  // The counter goes up before it is used, so the first system gets 1 and each later one a
  // different seed; the unsigned arithmetic simply wraps.
  _random.Seed(0x9e3779b97f4a7c15ULL + 0x2545f4914f6cdd1dULL * ++gSystemsCreated);
  _particles.resize(static_cast<std::size_t>(std::max(0, maxParticles)));
  if (!texture) texture = TextureLibrary::Get("particle");
  if (playOnCreate) Play();
}

void ParticleSystem::Play() {
  // Shrinking keeps the storage; only a larger capacity than ever before allocates.
  _particles.resize(static_cast<std::size_t>(std::max(0, maxParticles)));
  // With a smaller `maxParticles` than before, live particles past the new end are dropped; the
  // others carry on through a restart.
  _count = std::min(_count, static_cast<int>(_particles.size()));
  _emitting = true;
  _time = 0;
  _rateCarry = 0;
  _firstStep = true;
}

void ParticleSystem::Stop() { _emitting = false; }

void ParticleSystem::OnLateFrame() { Simulate(Engine::Current().time().deltaTime); }

// Stops quietly when the array is full: the rest of `count` is lost, not queued for later.
void ParticleSystem::Emit(int count, float age) {
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Quaternion rotation = t.rotation();
  const int capacity = static_cast<int>(_particles.size());
  for (int i = 0; i < count && _count < capacity; ++i) {
    Particle& p = _particles[static_cast<std::size_t>(_count++)];
    // For a draw in 0..1 this only ever lowers the value: with `randomness` 0.3, a speed of 3
    // lands between 2.1 and 3.
    auto vary = [&](float value) { return value * (1.0f - randomness * _random.Value()); };
    // A direction within the spread cone around local up.
    float tilt = spread * Mathf::kDeg2Rad * std::sqrt(_random.Value());
    float turn = _random.Range(0.0f, 2.0f * Mathf::kPi);
    Vector3 local(std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn));
    Vector3 direction = rotation * local;
    Vector3 offset = Vector3::Zero();
    if (shapeRadius > 0) {
      // The square root spreads points evenly over the disc's area; a plain draw would crowd them
      // at the centre.
      float r = shapeRadius * std::sqrt(_random.Value());
      float a = _random.Range(0.0f, 2.0f * Mathf::kPi);
      offset = rotation * Vector3(std::cos(a) * r, 0, std::sin(a) * r);
    }
    p.velocity = direction * vary(startSpeed);
    // The floor keeps `age / lifetime` in ColorAt and SizeAt from dividing by zero.
    p.lifetime = std::max(1e-3f, vary(startLifetime));
    p.size = vary(startSize);
    // Emitted part-way through the step: it has already flown for `age`.
    p.age = age;
    p.position = origin + offset + p.velocity * age;
    p.velocity.y -= kGravity * gravity * age;
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds < 0) seconds = 0;
  const Vector3 fall(0, -kGravity * gravity * seconds, 0);
  for (int i = 0; i < _count;) {
    Particle& p = _particles[static_cast<std::size_t>(i)];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // `i` stays where it is, so the particle moved into this place is aged in the same pass.
      p = _particles[static_cast<std::size_t>(--_count)];
      continue;
    }
    p.velocity += fall;
    p.position += p.velocity * seconds;
    ++i;
  }
  // Returning only here lets live particles finish after Stop.
  if (!_emitting) return;

  // Bursts due in (from, to], or [from, to] on the first step so a burst at 0 fires at once.
  const std::size_t bursts = std::min(burstTimes.size(), burstCounts.size());
  auto emitBursts = [&](float from, float to, bool includeStart, float end) {
    for (std::size_t i = 0; i < bursts; ++i) {
      float at = burstTimes[i];
      // The age is what is left of the step: a burst at 0.45 in a step ending at 0.5 starts 0.05
      // seconds old.
      if ((at > from || (includeStart && at >= from)) && at <= to) Emit(burstCounts[i], std::max(0.0f, end - at));
    }
  };
  float from = _time, to = _time + seconds;
  if (loop && duration > 0) {
    emitBursts(from, std::min(to, duration), _firstStep, to);
    // Each turn closes one lap. With duration 1, time 0.9 and a step of 0.25, bursts in (0.9, 1]
    // fire first, then `to` becomes 0.15 and those in [0, 0.15] fire. A step longer than several
    // laps fires each lap's bursts.
    while (to >= duration) {
      to -= duration;
      emitBursts(0, std::min(to, duration), true, to);
    }
    _time = to;
  } else {
    emitBursts(from, std::min(to, duration), _firstStep, to);
    _time = to;
  }
  if (rate > 0) {
    // The fraction is carried over: at rate 10 and 0.016-second steps, 0.16 gathers per step and
    // the seventh step emits one particle, keeping 0.12.
    _rateCarry += rate * seconds;
    int whole = static_cast<int>(_rateCarry);
    _rateCarry -= static_cast<float>(whole);
    Emit(whole, 0);
  }
  _firstStep = false;
  if (!loop && _time >= duration) _emitting = false;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startColor * Color::Lerp(Color::White(), colorOverLifetime, t);
}

float ParticleSystem::SizeAt(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
}

}  // namespace Platform
