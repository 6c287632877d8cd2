#pragma once
// A simple particle emitter for smoke, nitro flames, coin sparkles and the finish burst.
// Particles leave the emitter in a cone round its local `direction`, live in world space (a
// moving emitter leaves a trail), grow from startSize to startSize × endSize and fade from
// startColor to endColor (times the particle's palette colour, when a palette is given). The
// simulation runs in the frame update on game time (slow motion slows it, a pause stops it)
// unless useUnscaledTime is set; it is deterministic for a given seed. A moving emitter can
// give new particles a share of its own speed (a flame that stays at the exhaust of a fast
// car), and game code can emit at any point (one emitter for all four wheels' smoke).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

template <class T> class TypeBuilder;

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem, Component)
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;  // size at birth
    Color tint{1, 1, 1, 1};  // from the palette
  };

  bool playOnAwake = true;
  bool loop = true;
  float duration = 5;        // seconds of emission per cycle
  float emissionRate = 10;   // particles per second
  int burstCount = 0;        // particles emitted at once when playing starts
  float startLifetime = 1.5f;
  float startSpeed = 3;
  float startSize = 0.5f;
  float endSize = 1.5f;      // size at death as a multiple of the size at birth
  Color startColor{1, 1, 1, 0.8f};
  Color endColor{1, 1, 1, 0};
  float gravity = 0;         // multiples of 9.81 m/s² downwards
  float spreadAngle = 25;    // half-angle of the emission cone, degrees
  Vector3 direction{0, 1, 0};  // local emission axis
  float inheritVelocity = 0; // share of the emitter's own velocity that new particles take
  float drag = 0;            // per second: how fast particles lose their speed (0: never)
  std::vector<Color> palette;  // optional: each particle takes one at random, as a tint
  bool additive = false;     // glows (added to what is behind) rather than covers
  bool lit = false;          // shaded by the scene's light (ambient and sun), as smoke or dust is;
                             // else drawn in its own colours, as a flame or a spark glows
  int maxParticles = 300;
  bool useUnscaledTime = false;
  int seed = 0;              // 0: derived from the object

  void Play();
  /// Stops emitting; the particles in the air live out their lives.
  void Stop();
  /// Removes every particle at once.
  void Clear();
  /// Emits `count` particles now.
  void Emit(int count);
  /// Emits `count` particles now at a world point, each with `velocity` added to its own.
  void EmitAt(const Vector3& position, int count, const Vector3& velocity = Vector3(0, 0, 0));
  /// Moves every particle in the air by `offset` (particles that travel with a moving object).
  void Translate(const Vector3& offset);
  /// The emitter's velocity over the last frame (world, metres per second).
  Vector3 emitterVelocity() const { return emitterVelocity_; }
  /// From Play until Stop (or, without loop, until the last particle of the cycle is gone).
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Colour and size of a particle now.
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

  static void reflect(TypeBuilder<ParticleSystem>& t);
  void Update() override;  // public: the engine lists components with an Update it can see

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float random01();
  void spawn(const Vector3& position, const Vector3& velocity);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float elapsed_ = 0;
  float emitDebt_ = 0;
  uint32_t rng_ = 0;
  Vector3 lastPosition_{0, 0, 0};
  Vector3 emitterVelocity_{0, 0, 0};
  bool placed_ = false;  // lastPosition_ holds a position seen by Update
};

}  // namespace engine
