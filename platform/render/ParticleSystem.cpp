/*
 * Emits, moves and retires short-lived particles in world space, one list per emitter. Enabling
 * registers the emitter with the render system and may start playing; each update then measures
 * the emitter's speed, ages and moves the live particles, drops the dead ones and emits what the
 * rate owes. All emission ends in one spawn routine, which enforces the cap and draws from a
 * private random state that is reset on every play. Emitting and playing are separate flags, since
 * particles can outlast emission.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem)

namespace {
constexpr float kTeleportSpeed = 150;  // m/s: faster than any car moves
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("loop", &ParticleSystem::loop)
      .field("duration", &ParticleSystem::duration)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("gravity", &ParticleSystem::gravity)
      .field("spreadAngle", &ParticleSystem::spreadAngle)
      .field("direction", &ParticleSystem::direction)
      .field("inheritVelocity", &ParticleSystem::inheritVelocity)
      .field("drag", &ParticleSystem::drag)
      .field("palette", &ParticleSystem::palette)
      .field("additive", &ParticleSystem::additive)
      .field("lit", &ParticleSystem::lit)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .field("seed", &ParticleSystem::seed)
      .method("Play", &ParticleSystem::Play)
      .method("Stop", &ParticleSystem::Stop)
      .method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::OnEnable() {
  RenderSystem::get().particles().add(this);
  // The first frame's speed is measured from here, so a flame switched on at speed keeps up.
  lastPosition_ = transform()->position();
  placed_ = true;
  // Must follow the position set above. The burst fired here inherits no speed, because the
  // emitter velocity is still zero until the first update.
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Clear();
  playing_ = emitting_ = false;
  placed_ = false;
  emitterVelocity_ = Vector3(0, 0, 0);
  // The render system may already be gone at this point, so it is looked up and tested rather than
  // assumed.
  if (RenderSystem* r = RenderSystem::find()) r->particles().remove(this);
}

float ParticleSystem::random01() {
  // xorshift32: cheap, and independent of the game's random numbers.
  if (rng_ == 0) rng_ = 0x9E3779B9u;
  // These shifts never turn a non-zero state into zero, and zero would stay zero for good, hence
  // the replacement above.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
  // Each play with the same seed gives the same particles.
  rng_ = seed != 0 ? static_cast<uint32_t>(seed) : id().index * 2654435761u + 1;
  // Particles still in the air are kept: playing again restarts the cycle and the random sequence,
  // not the list.
  playing_ = emitting_ = true;
  elapsed_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  emitting_ = false;
  playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (count <= 0 || RenderSystem::visualsSkipped()) return;
  const Vector3 from = transform()->position();
  // Uses the speed measured by the last update, scaled by the inherited share; EmitAt takes its
  // velocity unscaled.
  const Vector3 carried = emitterVelocity_ * inheritVelocity;
  for (int i = 0; i < count; ++i) spawn(from, carried);
}

void ParticleSystem::EmitAt(const Vector3& position, int count, const Vector3& velocity) {
  if (count <= 0 || RenderSystem::visualsSkipped()) return;
  for (int i = 0; i < count; ++i) spawn(position, velocity);
}

void ParticleSystem::Translate(const Vector3& offset) {
  for (Particle& p : particles_) p.position += offset;
}

void ParticleSystem::spawn(const Vector3& position, const Vector3& velocity) {
  // Over the cap the particle is dropped without drawing random numbers. Below it the draws come
  // in a fixed order (z, phi, speed, lifetime, size, tint), so reordering them changes the look of
  // every seeded effect.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // A direction inside the cone: uniform over the cone's cap of the unit sphere.
  float cosMax = std::cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
  // Equal steps in z cover equal areas of a sphere, so a uniform z gives an even spread. At 25
  // degrees z runs from about 0.906 to 1; at 180 it covers the whole sphere.
  float z = 1 - random01() * (1 - cosMax);
  float phi = 2 * Mathf::PI * random01();
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  Vector3 local(r * std::cos(phi), r * std::sin(phi), z);  // around +Z
  Vector3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3::up;
  // The up hint must not be parallel to the axis, so a near-vertical axis, such as the default
  // one, uses forward instead.
  Quaternion toAxis = LookRotation(axis, std::fabs(axis.y) > 0.99f ? Vec3::forward : Vec3::up);
  Vector3 world = transform()->rotation() * (toAxis * local);
  Particle p;
  p.position = position;
  p.velocity = world * startSpeed * (0.8f + 0.4f * random01()) + velocity;
  // The floor keeps the lifetime above zero, since colorOf and sizeOf divide by it.
  p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * random01()));
  p.size = startSize * (0.85f + 0.3f * random01());
  if (!palette.empty())
    p.tint = palette[std::min(palette.size() - 1, static_cast<size_t>(random01() * static_cast<float>(palette.size())))];
  particles_.push_back(p);
}

Color ParticleSystem::colorOf(const Particle& p) const {
  // With the default alphas, 0.8 fading to 0, a particle halfway through its life has alpha 0.4
  // before the tint.
  float t = Mathf::Clamp01(p.age / p.lifetime);
  return Color{Mathf::Lerp(startColor.r, endColor.r, t) * p.tint.r, Mathf::Lerp(startColor.g, endColor.g, t) * p.tint.g,
               Mathf::Lerp(startColor.b, endColor.b, t) * p.tint.b, Mathf::Lerp(startColor.a, endColor.a, t) * p.tint.a};
}

float ParticleSystem::sizeOf(const Particle& p) const {
  float t = Mathf::Clamp01(p.age / p.lifetime);
  return p.size * Mathf::Lerp(1.0f, endSize, t);
}

void ParticleSystem::Update() {
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // On a pause everything freezes, and the division by dt below is avoided.
  if (dt <= 0) return;
  const Vector3 here = transform()->position();
  emitterVelocity_ = placed_ ? (here - lastPosition_) / dt : Vector3(0, 0, 0);
  // A jump across the level (a respawn) is no speed to hand on.
  if (glm::length(emitterVelocity_) > kTeleportSpeed) emitterVelocity_ = Vector3(0, 0, 0);
  lastPosition_ = here;
  placed_ = true;
  // Exponential decay makes the loss independent of frame rate: two steps of 0.05 s slow a
  // particle as much as one of 0.1 s.
  const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * 9.81f * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees their places under maxParticles for this frame's new
  // particles.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (emitting_) {
    elapsed_ += dt;
    // Carries the fraction between frames: 10 per second at 60 frames per second adds about 0.167
    // a frame, so one particle leaves roughly every sixth frame instead of none.
    emitDebt_ += emissionRate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    if (elapsed_ >= duration) {
      if (loop) {
        // Keeps the overshoot so cycles don't drift: 5.02 s with a duration of 5 continues from
        // 0.02. The floor avoids fmod by zero, which would give NaN.
        elapsed_ = std::fmod(elapsed_, std::max(duration, 0.001f));
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  // A cycle that does not loop counts as playing until its last particle has died.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
