#pragma once

#include <memory>
#include <vector>

#include "platform/base/RandomGenerator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderFieldTraits.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

// Short-lived billboards: blood bursts, cash sparkle, muzzle flashes. Plays when created (unless
// `playOnCreate` is off): it emits `rate` particles a second and each burst's count at its time,
// over `duration` seconds, once or looping. Each particle leaves the object's position (within
// `shapeRadius`) in a direction within `spread` degrees of the object's up axis, at `startSpeed`,
// falls with `gravity` (a multiple of 9.81 units/s^2), and lives `startLifetime` seconds while its
// size runs from `startSize` × sizeOverLifetime.x to × .y and its colour from `startColor` to
// `startColor` × `colorOverLifetime`. `randomness` (0..1) varies lifetime, speed and size per
// particle. Particles stay where they were emitted when the object moves (world space). The
// particles' storage is made once at creation: playing allocates nothing.
class ParticleSystem final : public Behaviour {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float lifetime;
    float size;
  };

  float duration = 1.0f;
  bool loop = false;
  bool playOnCreate = true;
  float startLifetime = 1.0f;
  float startSpeed = 3.0f;
  float startSize = 0.2f;
  Color startColor = Color::White();
  Vector2 sizeOverLifetime = {1, 1};
  Color colorOverLifetime = Color::White();
  float gravity = 0.0f;
  float spread = 25.0f;
  float shapeRadius = 0.0f;
  float rate = 0.0f;
  std::vector<float> burstTimes;
  std::vector<int> burstCounts;
  int maxParticles = 100;
  float randomness = 0.3f;
  std::shared_ptr<Texture> texture;

  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  void Clear() { _count = 0; }
  // True while emitting or while particles are alive.
  bool isPlaying() const { return _emitting || _count > 0; }
  bool isEmitting() const { return _emitting; }
  int particleCount() const { return _count; }
  float time() const { return _time; }
  const Particle* particles() const { return _particles.data(); }
  // Steps the simulation; the late hook calls it with the frame's game time.
  void Simulate(float seconds);

  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  static void Fields(FieldList<ParticleSystem>& f);

 protected:
  void OnCreate() override;
  void OnLateFrame() override;

 private:
  void Emit(int count, float age);

  std::vector<Particle> _particles;
  int _count = 0;
  float _time = 0;
  float _rateCarry = 0;
  bool _emitting = false;
  bool _firstStep = false;
  RandomGenerator _random;
};

}  // namespace Platform
